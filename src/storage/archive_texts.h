#pragma once
// The messages the archive commands show, next to the outcomes that call for
// them, so that the screens only show them. The UTF-8 forms are the source
// texts; the *Text functions give the code-page-437 texts the screen writes.

#include <optional>
#include <string>
#include <string_view>

#include "storage/archive_file.h"

namespace sylvane {

enum class ArchiveMessage {
  NoPedigreeInMemory,  // "Enregistre" with no name in memory
  EmptyArchive,        // the picker's line for an empty list
  SelectWithSpace,     // "Récupère" ended without a marked entry
  NoValidChoice,       // reason: "Enregistre" ended without a marked entry
  ArchiveFull,         // reason: 49 entries already
  Cancelled,           // reason: "Annulation" at "En êtes vous sûr ?"
  DamagedArchive,      // the file is damaged; its complete entries are listed
  DamagedEntry,        // the entry breaks the layout rules and is not loaded
  WriteFailed,         // the archive could not be written and is unchanged
  Unreadable,          // the archive is there but cannot be read
  ArchiveChanged,      // another program changed the archive since it was listed
};

// Put before the reason of a save that did not happen.
inline constexpr std::string_view kNoSavePrefixUtf8 = "pas de sauvegarde car: ";

std::string_view ArchiveMessageUtf8(ArchiveMessage message);
std::string ArchiveMessageText(ArchiveMessage message);

// "pas de sauvegarde car: " followed by the reason.
std::string NoSaveText(ArchiveMessage reason);

// Said when a new entry was written into an archive that another program
// had changed since it was listed: "L archive a changé : courbe écrite en
// numéro 7".
std::string NewEntryAfterChangeText(int entry);

// The message an outcome calls for; none when it needs no word.
std::optional<ArchiveMessage> MessageFor(IndexState state);
std::optional<ArchiveMessage> MessageFor(ReadOutcome outcome);
std::optional<ArchiveMessage> MessageFor(WriteOutcome outcome);

}  // namespace sylvane
