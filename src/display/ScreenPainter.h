#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "base/Chrono.h"
#include "base/Rect.h"
#include "display/LinePainter.h"
#include "display/WindowLayout.h"
#include "intake/TagList.h"
#include "results/RaceInfo.h"

class Canvas;
class DibImage;

// The window's geometry and sponsor picture, as every screen is painted with them.
struct CScreenFrame {
    Rect client;
    CWindowLayout layout;
    int handleHeight = 0;
    bool sponsorBottom = false;
    int lines = 5;
    // None: the band's room shows the background (and belongs to the information screens).
    std::shared_ptr<const DibImage> sponsorImage;
    // The QR code to the spectators' page is shown.
    bool spectatorCode = false;
};

// The frame of a window with that client area and drag strip under the configuration.
CScreenFrame MakeScreenFrame(const Rect& client, int handleHeight, const C2ndMonConfig& config,
                             std::shared_ptr<const DibImage> sponsorImage);

// What the information screens show, read from the display state.
struct CInformationContent {
    int infoMode = 1;
    const CRaceInformation& raceInformation;
    std::string_view specialListTitle;
    // The special list's slots; a slot with no keyword is empty.
    std::span<const TagList> specialListSlots;
};

// The rectangle (mostly the whole client area) in the background colour.
void PaintBackground(Canvas& canvas, const Rect& rect);

// One row of the results list over all of `row`: its band inset, the background around it. Every
// way of showing a row draws it with this.
void PaintListRow(Canvas& canvas, const Rect& row, int index, const TagList* record,
                  const CLineStyle& lineStyle);

// The visible list items from the top of the list, one row each, with the background around them,
// each pixel painted once: the whole results screen but the sponsor band. Item 0 of `items` is list
// item `firstIndex`; a null item is a blank line. Rows that do not fit whole are left out.
void PaintResultsScreen(Canvas& canvas, const CScreenFrame& frame, std::span<const TagList* const> items,
                        int firstIndex, const CLineStyle& lineStyle);

// Modes 2 and up: background and the screen of the mode, without the sponsor band. A chosen race
// that is no longer in the list shows as "no race" (CDisplayState::OnRefreshTimer then falls back).
void PaintInformationScreen(Canvas& canvas, const CScreenFrame& frame, const CInformationContent& content,
                            const CLineStyle& lineStyle);

// The sponsor band, painted last in every mode: shaded blue behind the picture on the results
// screen, background elsewhere. Nothing without a picture.
void PaintSponsorBand(Canvas& canvas, const CScreenFrame& frame, int infoMode);

// The information screens' drawing area for the frame.
Rect ContentArea(const CScreenFrame& frame);
