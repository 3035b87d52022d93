#pragma once

#include <string_view>

enum class Erase {
    No,
    Yes,
};

// What the display state asks of the window that owns it (and, through that window, of the main
// frame and the display settings dialog). The Qt display window implements it; tests record it.
class CDisplayStateHost {
public:
    virtual ~CDisplayStateHost() = default;

    // Invalidate the whole window, with or without background erase.
    virtual void Repaint(Erase erase) = 0;
    // The list items or the first visible item changed: redraw the list.
    virtual void ListChanged() = 0;
    virtual void ShowList(bool visible) = 0;
    // The 250 ms timer that repaints the information screens.
    virtual void StartRefreshTimer() = 0;
    virtual void StopRefreshTimer() = 0;
    // Selects the Information entry with this value in the display settings dialog, when it is
    // open, without applying it.
    virtual void SelectInformationChoice(int value) = 0;
    // The race list changed: the display settings dialog, when open, rebuilds its choices.
    virtual void RefillInformationChoices() = 0;
    virtual void ReleaseSponsorImage() = 0;
    // A message box captioned "Brevane" with an exclamation icon; text in Windows-1252.
    virtual void ShowWarning(std::string_view text) = 0;
    // True while Alt is held down with the pointer over the visible window.
    virtual bool IsAltHeldOverWindow() const = 0;
    // The link to the timing software became live, silent or lost (CDisplayState::LinkStatus).
    virtual void LinkStatusChanged() = 0;
};
