// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/SongFields.h"

#include "song/CreateSngUnit.h"

namespace {

constexpr std::array<TSongFieldInfo, kSongFieldCount> kSongFields = {{
    {sfText, "", {}, "SongMemoCombo", "text"}, // preset from the first memo column
    {sfTitle, "#Title", {"TITLE", "TITEL"}, "TitleCombo", "title"},
    {sfOTitle, "#OTitle", {"ORIG"}, "OTitleCombo", "otitle"},
    {sfAuthor, "#Author", {"TEXT", "AUTHOR"}, "TextCombo", "author"},
    {sfMelody, "#Melody", {"MUSIK", "MUSIC", "MELODIE"}, "MusicCombo", "melody"},
    {sfTranslation, "#Translation", {"ÜBER", "TRANS"}, "TranslationCombo", "translation"},
    {sfNatCopyright, "#NatCopyright", {"NAT", "RECHT_D"}, "NatCopyCombo", "natcopyright"},
    {sfCopyright, "#(c)", {"COPYR", "VERLAG"}, "CopyrightCombo", "copyright"},
    {sfKeywords, "#Keywords", {"STICH", "KEYW"}, "KeywordsCombo", "keywords"},
    {sfKey, "#Key", {"TON", "DUR"}, "KeyCombo", "key"},
    {sfBible, "#Bible", {"BIB"}, "BibleCombo", "bible"},
    {sfSongBook, "#SongBook", {"BOOK", "BUCH"}, "SongbookCombo", "songbook"},
    {sfCCLI, "#CCLI", {"CCLI"}, "CCLICombo", "ccli"},
    {sfQuickFind, "#QuickFind", {"QUICK", "ID"}, "QuickfindCombo", "quickfind"},
}};

constexpr bool InFieldOrder() {
  for (int i = 0; i < kSongFieldCount; ++i)
    if (kSongFields[i].Field != i)
      return false;
  return true;
}
static_assert(InFieldOrder(), "SongFieldInfo indexes the table by TSongField");

} // namespace

const std::array<TSongFieldInfo, kSongFieldCount> &SongFields() { return kSongFields; }

const TSongFieldInfo &SongFieldInfo(TSongField field) { return kSongFields[field]; }

std::optional<TSongField> SongFieldNamed(std::string_view cliName) {
  for (const TSongFieldInfo &info : kSongFields)
    if (info.CliName == cliName)
      return info.Field;
  return std::nullopt;
}

void SetSongField(TSimpleSNG &song, TSongField field, std::string_view value) {
  if (field == sfText)
    song.SetText(value);
  else if (field == sfKey)
    song.SetKey(value); // normalised, into the row's "#Key" (test_song_fields holds the two together)
  else
    song.SetValue(kSongFields[field].HeaderName, value);
}
