#pragma once

#include <array>

#include <QDialog>

#include "intake/DetectionFilters.h"

class QLineEdit;

// The presentation filters: the all-races detection filter as three rows of detectors and
// passes. OK checks every row, then replaces the filter and stores it; Cancel changes nothing.
class CDlgDisplayFilter : public QDialog {
    Q_OBJECT

public:
    // Row i's detector edit is kFirstEditId + 2i, its pass edit the next id.
    static constexpr int kFirstEditId = 1012;

    // The filter is edited in place (the program's all-races filter unless told otherwise).
    explicit CDlgDisplayFilter(CDetectionFilters& filter, QWidget* parent = nullptr);

    void accept() override;

private:
    void BuildControls();
    void FillRows();

    CDetectionFilters& m_filter;
    std::array<QLineEdit*, CDetectionFilters::kEntryCount> m_detectorEdits{};
    std::array<QLineEdit*, CDetectionFilters::kEntryCount> m_passEdits{};
};
