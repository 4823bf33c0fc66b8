// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TSimpleSNG: one song file in memory, a header of "#Name=Value" entries and
// the song text, held in UTF-8 and written with CR LF line ends: as
// Windows-1252 bytes where that encoding holds every character of the song,
// else as UTF-8 after a byte order mark (readers of song files take that mark
// to mean UTF-8), so that no character is lost.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "song/SongFile.h"
#include "util/Unicode.h"

// Which encoding songs are written in: Auto decides per song as above;
// Windows1252 writes every song so, a character it lacks as "?"; Utf8 every
// song as UTF-8.
enum class TSongEncoding { Auto, Windows1252, Utf8 };

// A song as its file holds it: the name before any suffix and ".sng" (UTF-8,
// the file system's encoding) and the bytes.
struct TSongFileBytes {
  Utf8String FileTitle;
  std::string Content;
  bool Utf8 = false;    // the bytes are UTF-8 after a byte order mark
  bool HasText = false; // a song without text lines gets no file
};

// Where SaveToDirectory put the song: its path (empty when the song has no
// text lines and so no file) and whether the file there already held it.
struct TSavedSong {
  std::filesystem::path File;
  TWriteOutcome Outcome = TWriteOutcome::Written;
};

class TSimpleSNG {
public:
  explicit TSimpleSNG(TSongEncoding encoding = TSongEncoding::Auto) : FEncoding(encoding) {}

  // The text lines and the header's "#Name=Value" entries, as views valid
  // until the song next changes.
  std::vector<std::string_view> Lines() const { return Views(FLines); }
  std::vector<std::string_view> Header() const;

  // Whole-text assignment to Lines: breaks at CR LF, lone CR or lone LF; a
  // break at the very end adds no empty line; a NUL byte ends the text.
  void SetText(std::string_view text);
  // Adds one text line as it is, whatever bytes it holds.
  void AddLine(std::string_view line);

  // The value of the entry called `name` (in any letter case); empty when none is.
  Utf8String GetValue(std::string_view name) const;
  // Sets that entry's value in its place, or adds the entry at the end; an
  // empty value removes it. A song's fields are entries: "#Title", "#(c)" ...
  void SetValue(std::string_view name, std::string_view value);

  // The "#Key" entry: the musical key normalised to its short English form
  // ("fis-moll" as "F#m").
  void SetKey(std::string_view key);

  // The title, moving a "#Titel" entry to "#Title" when there is no "#Title".
  Utf8String GetTitle();

  void CleanUpText();

  // The song's name and bytes, its encoding decided once for both. The name:
  // the title filtered to the file-name characters, else the filtered first
  // text line, else "Unbenannt". A Windows-1252 song keeps blank, digits,
  // ASCII letters, umlauts and sharp s; a UTF-8 song blank and the letters
  // and digits of every script.
  TSongFileBytes Encoded();

  // Writes "<directory>/<file title><nameSuffix>.sng" unless there are no text
  // lines or the file already holds these bytes. The directory is made, with
  // its parents, when missing; EFolderError says why it cannot be.
  TSavedSong SaveToDirectory(const std::filesystem::path &directory,
                                        std::string_view nameSuffix = {});
  void SaveToFile(const std::filesystem::path &fileName) const;

private:
  // Where a line or an entry lies in FBytes. Every byte of the song is kept
  // in that one string, so that a song costs a few allocations rather than
  // one per line; offsets, unlike views, stay valid as it grows or is copied.
  struct TPiece {
    std::size_t Start = 0;
    std::size_t Size = 0;
  };
  // A header entry "#Name=Value": its name ends at its first "=".
  struct TEntry {
    TPiece Bytes;
    std::size_t NameSize = 0;
  };

  std::string_view View(TPiece piece) const { return std::string_view(FBytes).substr(piece.Start, piece.Size); }
  std::vector<std::string_view> Views(const std::vector<TPiece> &pieces) const;
  TPiece Append(std::string_view bytes);
  // The place of the entry called `name` (in any letter case), or the header's size.
  std::size_t EntryIndex(std::string_view name) const;

  std::string FileContent() const;
  // The file's bytes, and whether they are UTF-8.
  std::pair<std::string, bool> EncodedContent() const;

  TSongEncoding FEncoding;
  Utf8String FBytes; // grows only: a replaced entry's old bytes stay unused
  std::vector<TEntry> FHeader;
  std::vector<TPiece> FLines;
};

// Writes the song's bytes as "<file title><nameSuffix>.sng" in `folder`; see
// TSimpleSNG::SaveToDirectory and, for `publishing`, WriteFileReplacing.
TSavedSong SaveSongFile(const TSongFolder &folder, const TSongFileBytes &song, std::string_view nameSuffix = {},
                        TPublishing publishing = TPublishing::Unnamed);

// The file name for a song: `fileTitle` cut on a character boundary to fit the
// file system's limit, then `nameSuffix` and ".sng".
std::filesystem::path SongFileName(std::string_view fileTitle, std::string_view nameSuffix = {});

// The same name without ".sng", for comparing names.
Utf8String SongFileStem(std::string_view fileTitle, std::string_view nameSuffix = {});
