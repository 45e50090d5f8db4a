#pragma once
// TLinearisation sets and clears the indicator's five linearisation points and reads each
// point back into the working settings.
#include <QByteArray>

class TCalibrationFrame;

class TLinearisation
{
public:
    static constexpr int PointCount = 5;
    static constexpr int SetTimeoutFactor = 10; // setting a point takes a while

    explicit TLinearisation(TCalibrationFrame& frame) : FFrame(frame) {}

    // selectedRow: the selected line of the list (0 for point 1), -1 for none; weight: the
    // weight box's text in display units.
    void BtnLSetClick(int selectedRow, const QByteArray& weight);
    void BtnLClearClick(int selectedRow);

    // Reads point n back into the working record; false on time-out or an answer out of range.
    bool ReadBackPoint(const QByteArray& query, int point);

private:
    int SelectedPoint(int selectedRow) const;

    TCalibrationFrame& FFrame;
};
