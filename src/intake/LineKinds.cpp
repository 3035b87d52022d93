// Tells what a received line is by its prefix.
#include "intake/LineKinds.h"

// ClassifyLine asks IsInformationLine first, then compares prefixes, and the first match decides.
// A bare "NFO" is too short and ends as Ignored.
bool IsInformationLine(std::string_view line) {
    return line.size() > 3 && line.starts_with("NFO");
}

LineKind ClassifyLine(std::string_view line) {
    if (IsInformationLine(line)) {
        return LineKind::Information;
    }
    if (line.starts_with("[STAYERS]") || line.starts_with("[PODIUM]")) {
        return LineKind::SpecialList;
    }
    // The closing bracket in "[PODIUM]" keeps the test above from taking these lines.
    if (line.starts_with("[PODIUM+]")) {
        return LineKind::PodiumPlusList;
    }
    if (line.starts_with("kq")) {
        return LineKind::Detection;
    }
    if (line.starts_with("RES:1")) {
        return LineKind::Result;
    }
    if (line.starts_with("POD:")) {
        return LineKind::PodiumEntry;
    }
    if (line.starts_with("CLR")) {
        return LineKind::Clear;
    }
    return LineKind::Ignored;
}
