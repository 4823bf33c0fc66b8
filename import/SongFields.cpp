// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/SongFields.h"

namespace {

constexpr std::array<TSongFieldInfo, kSongFieldCount> kSongFields = {{
    {sfText, "SongMemoCombo", "text", &TSimpleSNG::SetText},
    {sfTitle, "TitleCombo", "title", &TSimpleSNG::SetTitle},
    {sfOTitle, "OTitleCombo", "otitle", &TSimpleSNG::SetOTitle},
    {sfAuthor, "TextCombo", "author", &TSimpleSNG::SetAuthor},
    {sfMelody, "MusicCombo", "melody", &TSimpleSNG::SetMelody},
    {sfTranslation, "TranslationCombo", "translation", &TSimpleSNG::SetTranslation},
    {sfNatCopyright, "NatCopyCombo", "natcopyright", &TSimpleSNG::SetNatCopyright},
    {sfCopyright, "CopyrightCombo", "copyright", &TSimpleSNG::SetCopyright},
    {sfKeywords, "KeywordsCombo", "keywords", &TSimpleSNG::SetKeywords},
    {sfKey, "KeyCombo", "key", &TSimpleSNG::SetKey},
    {sfBible, "BibleCombo", "bible", &TSimpleSNG::SetBible},
    {sfSongBook, "SongbookCombo", "songbook", &TSimpleSNG::SetSongBook},
    {sfCCLI, "CCLICombo", "ccli", &TSimpleSNG::SetCCLI},
    {sfQuickFind, "QuickfindCombo", "quickfind", &TSimpleSNG::SetQuickFind},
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
