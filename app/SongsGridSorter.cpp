#include "app/SongsGridSorter.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// A row's key, the kind of its sort role's value deciding how it compares.
struct TSortKey {
  enum TKind { Number, Text, None } Kind = None; // None: no value, last
  double Value = 0;
  std::optional<QCollatorSortKey> Collated;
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
      key.Kind = TSortKey::Text;
      key.Collated.emplace(collator.sortKey(value.toString()));
    }
  }
  std::vector<int> order(static_cast<std::size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
    return Before(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
  });
  std::vector<int> ranks(static_cast<std::size_t>(rows));
  int rank = 0;
  for (std::size_t place = 0; place < order.size(); ++place) {
    if (place > 0 && Before(keys[static_cast<std::size_t>(order[place - 1])], keys[static_cast<std::size_t>(order[place])]))
      ++rank;
    ranks[static_cast<std::size_t>(order[place])] = rank;
  }
  return ranks;
}
