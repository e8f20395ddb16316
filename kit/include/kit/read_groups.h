#pragma once
// Reading a database from DXF bytes made in memory for it (the groups a DWG drawing is
// translated into): the bytes are given back to the system as they are read, so the translation
// and the database are not both resident. bytes is empty afterwards.
#include <memory>
#include <string>

#include "kit/database.h"

namespace kit {

std::unique_ptr<Database> readDxfReleasingInput(std::string& bytes, const ReadOptions& options = {});

}  // namespace kit
