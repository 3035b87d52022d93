#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "results/DisplayHost.h"

// Records what the display state asks of its window, one text per call, and answers the Alt
// question as the test sets it. List redraws are counted apart: nearly every change asks for one.
class RecordingDisplayHost : public CDisplayStateHost {
public:
    void Repaint(Erase erase) override { Record(erase == Erase::Yes ? "Repaint(erase)" : "Repaint"); }
    void ListChanged() override { ++listChanges; }
    void ShowList(bool visible) override { Record(visible ? "ShowList" : "HideList"); }
    void StartRefreshTimer() override { Record("StartRefreshTimer"); }
    void StopRefreshTimer() override { Record("StopRefreshTimer"); }
    void SelectInformationChoice(int value) override {
        Record("SelectInformationChoice(" + std::to_string(value) + ")");
    }
    void RefillInformationChoices() override { Record("RefillInformationChoices"); }
    void ReleaseSponsorImage() override { Record("ReleaseSponsorImage"); }
    void ShowWarning(std::string_view text) override { Record("ShowWarning(" + std::string(text) + ")"); }
    bool IsAltHeldOverWindow() const override {
        ++altQuestions;
        return altHeld;
    }
    void LinkStatusChanged() override { Record("LinkStatusChanged"); }

    bool Saw(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    void Forget() {
        calls.clear();
        listChanges = 0;
        altQuestions = 0;
    }

    std::vector<std::string> calls;
    int listChanges = 0;
    bool altHeld = false;
    // Each question may be a round trip to the window system.
    mutable int altQuestions = 0;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};
