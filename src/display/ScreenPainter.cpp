#include "display/ScreenPainter.h"

#include "display/Canvas.h"
#include "display/ImageDrawing.h"
#include "display/InformationScreens.h"
#include "display/ScreenColours.h"
#include "display/Shading.h"
#include "results/InfoModes.h"

CScreenFrame MakeScreenFrame(const Rect& client, int handleHeight, const C2ndMonConfig& config,
                             std::shared_ptr<const DibImage> sponsorImage) {
    const bool bottom = config.m_bSponsorBottom != 0;
    return {client,
            ComputeWindowLayout(client, handleHeight, config.m_sponsorHeight, bottom, config.m_lines),
            handleHeight,
            bottom,
            config.m_lines,
            std::move(sponsorImage)};
}

Rect ContentArea(const CScreenFrame& frame) {
    return ContentArea(frame.client, frame.layout, frame.sponsorImage != nullptr, frame.sponsorBottom,
                       frame.handleHeight);
}

void PaintBackground(Canvas& canvas, const Rect& client) {
    canvas.FillRect(client, kBackgroundColour);
}

void PaintResultList(Canvas& canvas, const CScreenFrame& frame, std::span<const TagList* const> items,
                     int firstIndex, const CLineStyle& lineStyle) {
    const Rect& list = frame.layout.listRect;
    const int height = frame.layout.lineHeight;
    if (height <= 0) {
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const int top = list.top + static_cast<int>(i) * height;
        if (top + height > list.bottom) {
            break;
        }
        Rect rect{list.left, top, list.right, top + height};
        DrawResultLine(firstIndex + static_cast<int>(i), canvas, rect, items[i], LineMode::List,
                       LineEmphasis::Normal, lineStyle);
    }
}

int PaintInformationScreen(Canvas& canvas, const CScreenFrame& frame, const CInformationContent& content,
                           const CLineStyle& lineStyle) {
    PaintBackground(canvas, frame.client);
    const Rect area = ContentArea(frame);
    CCanvasStateScope state(canvas);
    canvas.SetTransparentText(true);
    canvas.SetTextColour(kDefaultTextColour);
    const int mode = content.infoMode;
    if (mode == INFO_DATE_TIME) {
        PaintDateTime(canvas, area);
    } else if (mode == INFO_PODIUM) {
        PaintSpecialList(canvas, area, content.specialListTitle, content.specialListSlots, frame.lines,
                         lineStyle);
    } else if (mode == INFO_ALL_RACES) {
        PaintAllRaces(canvas, area, content.raceInformation);
    } else if (mode >= INFO_RACE_BASE &&
               !PaintOneRace(canvas, area, content.raceInformation, mode - INFO_RACE_BASE)) {
        return INFO_ALL_RACES;
    }
    return mode;
}

void PaintSponsorBand(Canvas& canvas, const CScreenFrame& frame, int infoMode) {
    if (!frame.sponsorImage) {
        return;
    }
    const Rect& band = frame.layout.sponsorRect;
    if (infoMode == INFO_RESULTS) {
        FillShaded(canvas, band, kSponsorBandColour, kSponsorBandShade);
    } else {
        canvas.FillRect(band, kBackgroundColour);
    }
    DrawImageFitted(canvas, frame.sponsorImage, band, ImageAlign::Center);
}
