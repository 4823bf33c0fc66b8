// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ColumnPresets.h"

#include <gtest/gtest.h>

#include "ado/ADOConnection.h"
#include "ado/ConnectionString.h"

using Items = std::vector<Utf8String>;

namespace {

// Fields named as given; a name ending in "*" is a memo field.
std::vector<TField> FieldsNamed(const std::vector<std::string> &names) {
  std::vector<TField> fields;
  for (const std::string &name : names) {
    const bool memo = name.ends_with('*');
    // Each field's index is its position, read from fields.size() before the new field is added:
    // {"Titel", "Liedtext*"} gives Titel at 0 as a string and Liedtext at 1 as a memo.
    fields.emplace_back(memo ? name.substr(0, name.size() - 1) : name, static_cast<int>(fields.size()),
                        memo ? TFieldType::ftMemo : TFieldType::ftString);
  }
  return fields;
}

// All fourteen choosers start as the same chooser built from the fields, and AutoMapColumns then
// presets them together, so one column can end up chosen for several fields. ChosenColumns turns
// each selection into a column name, with "" where nothing is chosen.
TColumnChoices PresetColumns(const std::vector<TField> &fields) {
  TColumnChoosers choosers;
  choosers.fill(ColumnChooserFor(fields));
  AutoMapColumns(choosers, fields);
  return ChosenColumns(choosers);
}

} // namespace

// index points into items, or is -1 when no item holds the fragment; a leading "" mirrors the
// empty entry a chooser starts with.
struct ContainingCase {
  const char *fragment;
  Items items;
  int index;
};

void PrintTo(const ContainingCase &c, std::ostream *out) { *out << c.fragment; }

class ItemContaining : public testing::TestWithParam<ContainingCase> {};

TEST_P(ItemContaining, IsTheFirstHoldingTheFragmentInAnyCase) {
  EXPECT_EQ(FindItemContaining(GetParam().fragment, GetParam().items), GetParam().index);
}

// With "ID" and {"", "Titel", "LiedID", "ID"}, the answer is 2, the first item holding the
// fragment, not the exact match at 3. "ÜBER" finds "übersetzung" but not "Uebersetzung": case is
// folded, spelling is not.
INSTANTIATE_TEST_SUITE_P(Cases, ItemContaining, testing::Values(
  ContainingCase{"TITLE", {"", "songtitle"}, 1},
  ContainingCase{"ÜBER", {"", "übersetzung"}, 1}, // letter case ignored beyond ASCII too
  ContainingCase{"ÜBER", {"", "Uebersetzung"}, -1},
  ContainingCase{"ТЕКСТ", {"", "Название", "Текст песни"}, 2},
  ContainingCase{"ID", {"", "Titel", "LiedID", "ID"}, 2},
  ContainingCase{"TEXT", {"", "Liedtext", "Text"}, 1},
  ContainingCase{"TEXT", {""}, -1},                               // the empty entry holds nothing
  ContainingCase{"TEXT", {}, -1}));

// expected holds one column name per TSongField in enum order, "" for a field left unmapped.
struct PresetCase {
  const char *name;
  std::vector<std::string> columns;
  TColumnChoices expected;
};

void PrintTo(const PresetCase &c, std::ostream *out) { *out << c.name; }

class ColumnPresetCases : public testing::TestWithParam<PresetCase> {};

TEST_P(ColumnPresetCases, MapTheColumnsAsTheFragmentTableSays) {
  EXPECT_EQ(PresetColumns(FieldsNamed(GetParam().columns)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnPresetCases, testing::Values(
  // by TSongField: text, title, otitle, author, melody, translation, natcopyright,
  // copyright, keywords, key, bible, songbook, ccli, quickfind
  PresetCase{"GermanColumns",
             {"Titel", "Text", "Melodie", "Tonart", "Bibelstelle", "Liederbuch", "CCLI", "Liedtext*"},
             {"Liedtext", "Titel", "", "Text", "Melodie", "", "", "", "", "Tonart", "Bibelstelle", "Liederbuch", "CCLI", ""}},
  PresetCase{"EnglishColumns",
             {"SongID", "Title", "Author", "Music", "Translator", "Copyright", "Keywords", "Key", "Songbook",
              "CCLI Number", "Lyrics*", "Notes*"},
             {"Lyrics", "Title", "", "Author", "Music", "Translator", "", "Copyright", "Keywords", "", "", "Songbook",
              "CCLI Number", "SongID"}},
  PresetCase{"AnEarlierFragmentWinsOverAnEarlierColumn", {"Author", "Text"},
             {"", "", "", "Text", "", "", "", "", "", "", "", "", "", ""}},
  PresetCase{"OneColumnFeedsSeveralChoosers", {"Originaltitel", "Titel"},
             {"", "Originaltitel", "Originaltitel", "", "", "", "", "", "", "", "", "", "", ""}},
  PresetCase{"ATextColumnIsNoSongText", {"Liedtext"},
             {"", "", "", "Liedtext", "", "", "", "", "", "", "", "", "", ""}},
  PresetCase{"ShortFragmentsMatchInsideWords", {"Signatur", "LiedID", "Duration"},
             {"", "", "", "", "", "", "Signatur", "", "", "Duration", "", "", "", "LiedID"}},
  PresetCase{"TheFirstMemoIsTheSongText", {"Notiz*", "Strophen*"},
             {"Notiz", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
  // The song text's column presets no header field; the fragment goes on to the next column.
  PresetCase{"TheSongTextIsNoAuthor", {"Titel", "Liedtext*"},
             {"Liedtext", "Titel", "", "", "", "", "", "", "", "", "", "", "", ""}},
  PresetCase{"TheAuthorIsTheNextColumnWithTheFragment", {"Liedtext*", "Textdichter", "Tonart"},
             {"Liedtext", "", "", "Textdichter", "", "", "", "", "", "Tonart", "", "", "", ""}},
  PresetCase{"ALaterMemoStillPresetsAHeaderField", {"Liedtext*", "Originaltext*"},
             {"Liedtext", "", "Originaltext", "Originaltext", "", "", "", "", "", "", "", "", "", ""}},
  PresetCase{"NoColumns", {}, {}}));

// ItemIndex 0, the empty entry, already counts as a selection and PresetChooser leaves it alone;
// only at -1 does it pick, here 1, since "Titel" holds "TITEL" ignoring case.
TEST(ColumnPresets, AChooserWithASelectionKeepsIt) {
  TColumnChooser chooser{{"", "Titel"}, 0};
  PresetChooser(chooser, "TITEL");
  EXPECT_EQ(chooser.ItemIndex, 0);
  chooser.ItemIndex = -1;
  PresetChooser(chooser, "TITEL");
  EXPECT_EQ(chooser.ItemIndex, 1);
}

// Selecting index 0 gives "" just as -1 does; sfTitle at 0 and sfKey at -1 both come out empty,
// while index 2 gives "Liedtext" and index 1 gives "Titel".
TEST(ColumnPresets, OnlyASelectionAboveTheEmptyEntryChoosesAColumn) {
  TColumnChoosers choosers;
  choosers.fill(TColumnChooser{{"", "Titel", "Liedtext"}, -1});
  choosers[sfTitle].ItemIndex = 0;
  choosers[sfText].ItemIndex = 2;
  choosers[sfQuickFind].ItemIndex = 1;
  const TColumnChoices columns = ChosenColumns(choosers);
  EXPECT_EQ(columns[sfTitle], "");
  EXPECT_EQ(columns[sfText], "Liedtext");
  EXPECT_EQ(columns[sfQuickFind], "Titel");
  EXPECT_EQ(columns[sfKey], "");
}

// Opens the named table of a fixture database through a Jet connection string; the connection and
// table end with the function, and the returned vector of fields outlives them.
std::vector<TField> FieldsOf(const char *database, const char *tableName) {
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(std::filesystem::path(TABULIFT_FIXTURES) / database));
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName(tableName);
  table.Open();
  return table.Fields();
}

// The chooser holds the empty entry plus one item per column, fourteen in all, with nothing
// selected before presetting. Only the natcopyright field stays unmapped, no column matching it.
TEST(ColumnPresets, MapTheFixtureTable) {
  const std::vector<TField> fields = FieldsOf("lieder.mdb", "Lieder");
  const TColumnChooser chooser = ColumnChooserFor(fields);
  EXPECT_EQ(chooser.Items.size(), 14u);
  EXPECT_EQ(chooser.Items.front(), "");
  EXPECT_EQ(chooser.ItemIndex, -1);
  EXPECT_EQ(PresetColumns(fields),
            (TColumnChoices{"Liedtext", "Titel", "Originaltitel", "Text", "Melodie", "Übersetzung", "",
                            "Copyright", "Stichwörter", "Tonart", "Bibelstelle", "Liederbuch", "CCLI", "ID"}));
}

// A table without an author column: its song text memo stays out of the header.
TEST(ColumnPresets, MapAFixtureTableWhoseOnlyTextColumnIsTheSong) {
  // Only Liedtext, Titel and Tonart are chosen; the author field stays empty instead of taking the
  // song text memo.
  EXPECT_EQ(ChosenColumns(PresetColumnChoosers(FieldsOf("lieder-abfragen-2.mdb", "Liedsammlung"))),
            (TColumnChoices{"Liedtext", "Titel", "", "", "", "", "", "", "", "Tonart", "", "", "", ""}));
}
