#pragma once
// TSampleView: what a chart draws of the samples between two times on a number of pixel
// columns. Few samples are drawn each; more than two a column are reduced to each column's
// smallest and largest weight and the channels on and off in it, taken from the store's
// summary at the coarsest level that still gives every column two blocks, or from the samples
// themselves when even the finest level is too coarse. So a view costs about the same at any
// length of log: a week at full rate reads a few thousand blocks, a second a few thousand
// samples.
#include "SampleStore.h"

#include <cmath>
#include <optional>
#include <vector>

struct TSampleView {
    struct TColumn {
        double Min = 0, Max = 0;
        double First = NAN, Last = NAN; // weights of the column's first and last sample, when known
        quint8 On = 0, Off = 0;
        bool Used = false;
    };
    // The samples in view, with one more on each side, when there are few enough.
    bool Raw = true;
    std::vector<TStoredSample> Samples;
    // Otherwise the columns from pixel FirstColumn on, with the samples just outside the view.
    double FirstColumn = 0;
    std::vector<TColumn> Columns;
    std::optional<TStoredSample> Before, After;
    int Level = -1; // the summary level used; -1 for the samples themselves
};

// The view of times t0 .. t1 drawn from pixel x0 (at t0) with xScale pixels a second.
TSampleView ViewOf(const TSampleStore& store, double t0, double t1, double x0, double xScale);
