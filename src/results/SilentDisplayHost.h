#pragma once

#include "results/DisplayHost.h"

// A host with nothing to show, start or ask: the display state painted into a picture (the render
// tool, benchmarks) rather than into a window.
class CSilentDisplayHost : public CDisplayStateHost {
public:
    void Repaint(Erase) override {}
    void ListChanged() override {}
    void ShowList(bool) override {}
    void StartRefreshTimer() override {}
    void StopRefreshTimer() override {}
    void SelectInformationChoice(int) override {}
    void RefillInformationChoices() override {}
    void ReleaseSponsorImage() override {}
    void ShowWarning(std::string_view) override {}
    bool IsAltHeldOverWindow() const override { return false; }
    void LinkStatusChanged() override {}
};
