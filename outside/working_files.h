// Helpers the stand-ins share: their console line, the basin file that
// DOMAIN.AUX names with its companion files, grid sizes, file copies and the
// texts of the pictures they write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/grid.h"

namespace outside {

// Writes the stand-in's one console line: " NAME: text", or " NAME tail: text"
// when it was started with a tail.
void Say(common::StageConsole& console, std::string_view program,
         std::string_view tail, std::string_view text);

// The basin file named in columns 1 to 30 of DOMAIN.AUX line 1, trailing
// blanks dropped; nullopt when DOMAIN.AUX cannot be read or the name is blank.
std::optional<std::string> DomainBasinName();

// The companion of a basin file: the same name with another extension, as
// the directory holds it (case ignored), e.g. "DOC\SAMPLE.BAY" with "MSK"
// gives "DOC\SAMPLE.MSK"; nullopt when there is no readable one.
std::optional<std::string> FindCompanion(std::string_view basin,
                                         std::string_view extension);

// NX and NY from record 1 of the domain grid file ADJUST.AUX; nullopt when
// the file cannot be read or the grid does not fit. A malformed record 1 is
// a run-time error.
std::optional<common::GridDims> ReadGridSize(std::string_view name);

// Copies every record of `from` into `to` (replaced when it exists), each
// ending with CR LF; false, with nothing written, when `from` cannot be read.
bool CopyRecords(std::string_view from, std::string_view to);

// An integer, or a real with the given decimals, without blanks around it
// (rendered by the record library).
std::string Number(int64_t value);
std::string Fixed(float value, int decimals);

// Drops trailing blanks (and NUL characters).
std::string TrimRight(std::string_view text);
// Drops leading blanks.
std::string TrimLeft(std::string_view text);

// Text as XML character data: markup characters become entities, control
// characters and bytes that are not UTF-8 become '?'.
std::string XmlText(std::string_view text);
// An SVG attribute with three decimals, e.g. SvgAttribute("x", 1.5f) is
// ` x="1.500"`.
std::string SvgAttribute(std::string_view name, float value);
// The opening lines of an SVG picture: the XML declaration, the <svg>
// element with the view box (x, y, width, height in the picture's units,
// shown at `pixels_per_unit`) and the <title>.
std::vector<std::string> SvgOpening(float x, float y, float width, float height,
                                    float pixels_per_unit,
                                    std::string_view title);

}  // namespace outside
