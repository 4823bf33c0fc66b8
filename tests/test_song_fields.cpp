// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/SongFields.h"

#include <gtest/gtest.h>
#include <set>

#include "song/CreateSngUnit.h"

// Each header field lands in its own entry, the key too, which SetKey
// stores under a name of its own: the table and the song must agree on it.
TEST(SongFields, EachHeaderFieldFillsItsEntry) {
  for (const TSongFieldInfo &field : SongFields()) {
    if (field.Field == sfText)
      continue;
    TSimpleSNG song;
    SetSongField(song, field.Field, "C");
    EXPECT_EQ(song.Header(), std::vector<std::string_view>{std::string(field.HeaderName) + "=C"}) << field.CliName;
    EXPECT_TRUE(song.Lines().empty()) << field.CliName;
    SetSongField(song, field.Field, "");
    EXPECT_TRUE(song.Header().empty()) << field.CliName;
  }
}

TEST(SongFields, TheTextFillsTheLinesAndNoEntry) {
  TSimpleSNG song;
  SetSongField(song, sfText, "Lobe den Herren\r\nden mächtigen König");
  EXPECT_EQ(song.Lines(), (std::vector<std::string_view>{"Lobe den Herren", "den mächtigen König"}));
  EXPECT_TRUE(song.Header().empty());
}

TEST(SongFields, TheKeyIsNormalised) {
  TSimpleSNG song;
  SetSongField(song, sfKey, "fis-moll");
  EXPECT_EQ(song.GetValue("#Key"), "F#m");
}

// A name given twice would make two fields write one entry, or one chooser
// or --map name stand for two fields.
TEST(SongFields, NoNameStandsForTwoFields) {
  std::set<std::string_view> headers, choosers, cliNames;
  for (const TSongFieldInfo &field : SongFields()) {
    if (field.Field != sfText) {
      EXPECT_TRUE(headers.insert(field.HeaderName).second) << field.HeaderName;
    }
    EXPECT_TRUE(choosers.insert(field.ChooserName).second) << field.ChooserName;
    EXPECT_TRUE(cliNames.insert(field.CliName).second) << field.CliName;
  }
}
