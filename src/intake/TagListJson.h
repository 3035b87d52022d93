#pragma once

#include <string>

#include "intake/TagList.h"

class CJsonWriter;

// Writes the record as a JSON object in UTF-8: each keyword in the order of the record with the
// value of its first pair, which is the one the display reads; a keyword repeated later is left
// out, so that every reader of the object sees one value.
void WriteTagList(CJsonWriter& json, const TagList& tags);
std::string TagListJson(const TagList& tags);
