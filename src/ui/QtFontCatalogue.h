#pragma once

#include "display/FontFace.h"

// The installed fonts as Qt and the system's font configuration see them.
class CQtFontCatalogue : public IFontCatalogue {
public:
    bool IsFaceAvailable(std::string_view face) const override;
};
