// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid's looks and manners: rows in alternating colours, selected as a
// whole without a frame around one cell; headers that sort, move, resize and
// filter what is shown; columns as wide as their content, within a cap;
// Tab and Shift+Tab leave the grid, the arrow keys move within it, and the
// current row is marked when Tab enters it; an empty grid says what to do.

class QAbstractItemModel;
class QTableView;
class SongsGridFilter;

// Shows the model in the grid through a filter of its own, which it returns.
SongsGridFilter *SetUpSongsGrid(QTableView &grid, QAbstractItemModel &model);

// Each column as wide as its header and cells, but no wider than a cap: a
// memo column would push every other one out of sight.
void FitColumnsToContent(QTableView &grid);
