// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid's looks and manners: rows in alternating colours, selected as a
// whole without a frame around one cell; headers that sort, move, resize and
// filter what is shown; Tab and Shift+Tab leave the grid, the arrow keys
// move within it.

class QAbstractItemModel;
class QTableView;
class SongsGridFilter;

// Shows the model in the grid through a filter of its own, which it returns.
SongsGridFilter *SetUpSongsGrid(QTableView &grid, QAbstractItemModel &model);
