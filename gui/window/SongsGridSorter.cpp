// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/SongsGridSorter.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// A text's collation key is taken from its start only: a key grows with its
// text, and few texts of a column begin alike for this long. Rows whose
// starts collate equal are then put in order by their whole texts.
constexpr qsizetype kKeyCharacters = 64;

// A row's key, the kind of its sort role's value deciding how it compares.
struct TSortKey {
  enum TKind { Number, Text, None } Kind = None; // None: no value, last
  double Value = 0;
  std::optional<QCollatorSortKey> Collated;
  bool Partial = false; // the key is of the text's start only
};

bool Before(const TSortKey &left, const TSortKey &right) {
  if (left.Kind != right.Kind)
    return left.Kind < right.Kind;
  if (left.Kind == TSortKey::Number)
    return left.Value < right.Value;
  return left.Kind == TSortKey::Text && left.Collated->compare(*right.Collated) < 0;
}

} // namespace

SongsGridSorter::SongsGridSorter(QObject *parent) : QSortFilterProxyModel(parent) {}

void SongsGridSorter::setSourceModel(QAbstractItemModel *source) {
  if (sourceModel())
    disconnect(sourceModel(), nullptr, this, nullptr);
  FRanks.clear();
  if (source) {
    const auto forget = [this] { FRanks.clear(); };
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(source, &QAbstractItemModel::dataChanged, this, forget);
    connect(source, &QAbstractItemModel::rowsInserted, this, forget);
    connect(source, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(source, &QAbstractItemModel::layoutChanged, this, forget);
  }
  QSortFilterProxyModel::setSourceModel(source);
}

bool SongsGridSorter::lessThan(const QModelIndex &left, const QModelIndex &right) const {
  const std::vector<int> &ranks = Ranks(left.column());
  return ranks[static_cast<std::size_t>(left.row())] < ranks[static_cast<std::size_t>(right.row())];
}

const std::vector<int> &SongsGridSorter::Ranks(int column) const {
  auto found = FRanks.find(column);
  if (found == FRanks.end())
    found = FRanks.emplace(column, WorkOutRanks(column)).first;
  return found->second;
}

// Each row's key once, the rows sorted by key, then equal keys given equal
// ranks so that the proxy's stable sort keeps their order.
std::vector<int> SongsGridSorter::WorkOutRanks(int column) const {
  const QAbstractItemModel *source = sourceModel();
  const int rows = source->rowCount();
  QCollator collator;
  collator.setCaseSensitivity(sortCaseSensitivity());
  std::vector<TSortKey> keys(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const QVariant value = source->index(row, column).data(sortRole());
    TSortKey &key = keys[static_cast<std::size_t>(row)];
    if (!value.isValid())
      continue;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int) {
      key.Kind = TSortKey::Number;
      key.Value = value.toDouble();
    } else {
      const QString text = value.toString();
      key.Kind = TSortKey::Text;
      key.Partial = text.size() > kKeyCharacters;
      key.Collated.emplace(collator.sortKey(key.Partial ? text.left(kKeyCharacters) : text));
    }
  }
  const auto keyOf = [&keys](int row) -> const TSortKey & { return keys[static_cast<std::size_t>(row)]; };
  const auto wholeText = [&](int row) { return source->index(row, column).data(sortRole()).toString(); };
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Before(keyOf(a), keyOf(b)); });

  // Equal keys share a rank, so that the proxy's stable sort keeps their
  // order; equal keys of text starts are told apart by the whole texts first.
  std::vector<int> ranks(static_cast<std::size_t>(rows));
  int rank = -1;
  for (auto run = order.begin(); run != order.end();) {
    const auto runEnd = std::find_if(run, order.end(), [&](int row) { return Before(keyOf(*run), keyOf(row)); });
    const bool partial = std::any_of(run, runEnd, [&](int row) { return keyOf(row).Partial; });
    if (!partial) {
      ++rank;
      for (auto place = run; place != runEnd; ++place)
        ranks[static_cast<std::size_t>(*place)] = rank;
    } else {
      std::vector<std::pair<QString, int>> texts;
      for (auto place = run; place != runEnd; ++place)
        texts.emplace_back(wholeText(*place), *place);
      std::stable_sort(texts.begin(), texts.end(),
                       [&collator](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
      for (std::size_t place = 0; place < texts.size(); ++place) {
        if (place == 0 || collator.compare(texts[place - 1].first, texts[place].first) != 0)
          ++rank;
        ranks[static_cast<std::size_t>(texts[place].second)] = rank;
      }
    }
    run = runEnd;
  }
  return ranks;
}
