#pragma once
// Downloads of images that a drawing names by a web address. A drawing from outside would decide
// which address the library fetches, so downloads are off unless the user turns them on in the
// profile (section "ConversionLibrary", entry "DownloadWebImages" = 1). When on, only https
// addresses are fetched (no redirect to plain http), with a size cap and a timeout, into an
// owner-only file of the private temp folder; the caller deletes that file when it is done.
#include <QString>
#include <QtGlobal>

struct WebImageDownloadPolicy {
    bool enabled = false;
    qint64 maxBytes = 32 * 1024 * 1024;
    int timeoutMs = 30000;
};

// The policy of the user's profile (downloads off when the profile says nothing).
WebImageDownloadPolicy webImageDownloadPolicy();

// True when the name begins with "http:" or "https:", letters in any case.
bool IsWebAddress(const QString& name);

// Fetches the address into a new private temp file and returns its path; an empty text and a
// reason when downloads are off, the address is not https, the answer is too large, the time
// runs out or the transfer fails (a partly written file is deleted).
QString DownloadWebImage(const QString& address, const WebImageDownloadPolicy& policy,
                         QString* error = nullptr);
