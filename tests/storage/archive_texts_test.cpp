/*
 * Checks the archive's message texts in both encodings: a table pairs each listed message with its
 * UTF-8 wording, and the code page 437 form is derived from that by conversion. The composed texts
 * are compared with literals.
 */
#include "storage/archive_texts.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace sylvane {
namespace {

TEST(ArchiveTextsTest, MessagesAreTheProgramsCodePage437Texts) {
  struct Case {
    ArchiveMessage message;
    const char* utf8;
  };
  const Case cases[] = {
      {ArchiveMessage::NoPedigreeInMemory, "Pas de courbe en mémoire"},
      {ArchiveMessage::EmptyArchive, "Fichier vide"},
      {ArchiveMessage::SelectWithSpace, "Barre d espace pour sélectionner !!"},
      {ArchiveMessage::NoValidChoice, "pas de choix valide"},
      {ArchiveMessage::ArchiveFull, "Fichier plein"},
      {ArchiveMessage::Cancelled, "Annulation"},
      {ArchiveMessage::DamagedArchive, "Fichier d archives endommagé"},
      {ArchiveMessage::DamagedEntry, "Courbe endommagée, non chargée"},
      {ArchiveMessage::WriteFailed, "Erreur d écriture, archives inchangées"},
      {ArchiveMessage::Unreadable, "Fichier d archives illisible"},
      {ArchiveMessage::ArchiveChanged, "L archive a changé : choisissez à nouveau"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string cp437;
    // Stops the test if the conversion fails, since the later checks need its result.
    ASSERT_TRUE(TryCp437(ArchiveMessageUtf8(c.message), cp437));
    EXPECT_EQ(ArchiveMessageUtf8(c.message), c.utf8);
    EXPECT_EQ(ArchiveMessageText(c.message), cp437);
    // Counted after conversion, where a character is one byte: "Courbe endommagée, non chargée" is
    // 30 here but 32 in UTF-8.
    EXPECT_LE(cp437.size(), 50u);
  }
  // "é" is byte 0x82 in code page 437, one character.
  EXPECT_EQ(ArchiveMessageText(ArchiveMessage::NoPedigreeInMemory),
            std::string("Pas de courbe en m\x82moire"));
  EXPECT_EQ(NoSaveText(ArchiveMessage::ArchiveFull), "pas de sauvegarde car: Fichier plein");
  // The longest entry number still fits a message box's 50 characters.
  EXPECT_EQ(NewEntryAfterChangeText(49), "L archive a chang\x82 : courbe \x82" "crite en num\x82ro 49");
  // This text takes 47 bytes. Its literal is split after \x82 because the hex escape would
  // otherwise absorb the c of "crite".
  EXPECT_LE(NewEntryAfterChangeText(49).size(), 50u);
}

}  // namespace
}  // namespace sylvane
