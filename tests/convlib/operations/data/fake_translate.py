#!/usr/bin/env python3
# A stand-in for our translation program in the translation step's tests: it reads the request
# file, "translates" each text through a small dictionary (other texts come back unchanged) and
# writes one answer file per request line and their list, as the program does. The environment
# variable FAKE_TRANSLATE_MODE makes it answer wrongly: "drop-one" leaves out the last answer of
# the first line, "no-list" writes no list and an error file.
import json
import os
import sys
import urllib.parse

WORDS = {"wand": "Wall", "tür": "Door", "fenster": "window", "decke": "ceiling", "dach": "roof",
         "zitat \"a\\b\"": "quote \"a\\b\""}

request, prefix = sys.argv[1], sys.argv[2]
mode = os.environ.get("FAKE_TRANSLATE_MODE", "")
lines = [l for l in open(request, "rb").read().decode("utf-16-le").split("\r\n") if l]
files = []
for n, line in enumerate(lines):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(line).query, keep_blank_values=True)
    values = [WORDS.get(t.lower(), t) for t in query["q"]]
    if mode == "drop-one" and n == 0:
        values = values[:-1]
    body = '{\n "data": {\n  "translations": [\n'
    body += "".join('   {\n    "translatedText": ' + json.dumps(v, ensure_ascii=False) + "\n   },\n" for v in values)
    body += "  ]\n }\n}\n"
    path = prefix + str(n + 1) + ".txt"
    open(path, "wb").write(body.encode("utf-16-le"))
    files.append(path)
if mode == "no-list":
    open(prefix + "Error.txt", "wb").write("\ufeffThe service answered 500.\r\n".encode("utf-16-le"))
    sys.exit(2)
open(prefix + "FileList.txt", "wb").write(("\ufeff" + "".join(p + "\r\n" for p in files)).encode("utf-16-le"))
