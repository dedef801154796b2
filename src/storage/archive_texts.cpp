/*
 * Turns outcomes into screen text in two steps: a MessageFor overload picks the message, or none,
 * and ArchiveMessageText converts its UTF-8 wording to code page 437. The functions keep no state.
 * Their switches name the enumerators without a default, so that a compiler can warn when a new
 * one is not handled.
 */
#include "storage/archive_texts.h"

#include "text/cp437.h"

namespace sylvane {

// The views point at string literals, so they stay valid for the whole run. The empty view is
// reached only by a value outside the enumeration.
std::string_view ArchiveMessageUtf8(ArchiveMessage message) {
  switch (message) {
    case ArchiveMessage::NoPedigreeInMemory:
      return "Pas de courbe en mémoire";
    case ArchiveMessage::EmptyArchive:
      return "Fichier vide";
    case ArchiveMessage::SelectWithSpace:
      return "Barre d espace pour sélectionner !!";
    case ArchiveMessage::NoValidChoice:
      return "pas de choix valide";
    case ArchiveMessage::ArchiveFull:
      return "Fichier plein";
    case ArchiveMessage::Cancelled:
      return "Annulation";
    case ArchiveMessage::DamagedArchive:
      return "Fichier d archives endommagé";
    case ArchiveMessage::DamagedEntry:
      return "Courbe endommagée, non chargée";
    case ArchiveMessage::WriteFailed:
      return "Erreur d écriture, archives inchangées";
    case ArchiveMessage::Unreadable:
      return "Fichier d archives illisible";
    case ArchiveMessage::ArchiveChanged:
      return "L archive a changé : choisissez à nouveau";
  }
  return {};
}

std::string ArchiveMessageText(ArchiveMessage message) {
  return Cp437(ArchiveMessageUtf8(message));
}

std::string NoSaveText(ArchiveMessage reason) {
  return Cp437(kNoSavePrefixUtf8) + ArchiveMessageText(reason);
}

std::string NewEntryAfterChangeText(int entry) {
  // Digits have the same codes in ASCII and code page 437, so the number is appended without
  // conversion.
  return Cp437("L archive a changé : courbe écrite en numéro ") + std::to_string(entry);
}

std::optional<ArchiveMessage> MessageFor(IndexState state) {
  switch (state) {
    case IndexState::Listed:
    case IndexState::Created:
      return std::nullopt;
    // Having a message does not mean the command stops: ReadArchiveIndex shows this one and still
    // returns true.
    case IndexState::Damaged:
      return ArchiveMessage::DamagedArchive;
    case IndexState::CreateFailed:
      return ArchiveMessage::WriteFailed;
    case IndexState::Unreadable:
      return ArchiveMessage::Unreadable;
  }
  return std::nullopt;
}

std::optional<ArchiveMessage> MessageFor(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::Loaded:
    // Silent like Loaded, so the lack of a message does not prove that a pedigree was loaded.
    case ReadOutcome::NoSuchEntry:
      return std::nullopt;
    case ReadOutcome::DamagedEntry:
      return ArchiveMessage::DamagedEntry;
    case ReadOutcome::Unreadable:
      return ArchiveMessage::Unreadable;
    case ReadOutcome::ArchiveChanged:
      return ArchiveMessage::ArchiveChanged;
  }
  return std::nullopt;
}

// Sees the outcome alone, not the archiveChanged flag beside it in WriteResult; ShowOutcome
// therefore handles a Written with that flag set before it asks here.
std::optional<ArchiveMessage> MessageFor(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::Written:
    case WriteOutcome::NoSuchEntry:
      return std::nullopt;
    case WriteOutcome::Full:
      return ArchiveMessage::ArchiveFull;
    case WriteOutcome::WriteFailed:
      return ArchiveMessage::WriteFailed;
    case WriteOutcome::Unreadable:
      return ArchiveMessage::Unreadable;
    case WriteOutcome::ArchiveChanged:
      return ArchiveMessage::ArchiveChanged;
  }
  return std::nullopt;
}

}  // namespace sylvane
