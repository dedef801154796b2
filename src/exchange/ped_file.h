#pragma once
// The pedigree as a six-column PED file, the text that pedigree and linkage
// tools read: one line per present person, whitespace-separated:
//
//   family  person  father  mother  sex  affection
//
// sex 1 male, 2 female, 0 unknown (an embryo, never a parent); affection 1 unaffected,
// 2 affected, 0 unknown; father and mother 0 for a founder or a person who
// married into the family. Persons are named by where they stand, "2.3" for
// generation 2, slot 3; the family is the pedigree's name without blanks.
//
// Blank lines and lines beginning with '#' are skipped; columns after the
// sixth (marker genotypes) are ignored; a UTF-8 byte order mark at the start
// of the file is skipped.
//
// Reading lays the family into the grid by the layout rules: the founder
// couple in generation 1 (the woman at slot 1), then every generation family
// by family in the order of the parents' slots, children in the order of
// their lines, each married child followed by its spouse. What a grid cannot
// hold is refused with a message naming the line.
//
// The file is UTF-8; names inside the program are code page 437. Messages
// are UTF-8 French, for the terminal.

#include <optional>
#include <string>
#include <string_view>

#include "pedigree/pedigree.h"

namespace sylvane {

struct PedWriteResult {
  bool ok = false;
  std::string text;     // the lines, each ending in '\n', when ok
  std::string message;  // why the pedigree cannot be written, when not ok
};

// The PED lines of a pedigree. Refuses a grid that breaks the layout rules
// and a couple with children whose partners cannot stand as father and
// mother (two men, two women, or a partner of unknown sex).
PedWriteResult WritePedText(const Pedigree& pedigree);

// The family identifier written for a pedigree: its name in UTF-8 without
// blanks, "famille" when nothing is left, a leading '#' (which would make
// the line a comment) written '_'.
std::string PedFamilyId(const Pedigree& pedigree);

struct PedReadOptions {
  // "Proba hétéro" given to the founder couple and to every married-in
  // spouse, 0..100 (a value outside is brought inside); by default 50 for
  // the founders and 0 for the spouses.
  std::optional<int> carrierRisk;
};

struct PedReadResult {
  bool ok = false;
  Pedigree pedigree;     // when ok: the grid laid out and the family as name
  std::string familyId;  // the family column as read (UTF-8)
  int line = 0;          // when not ok: the line at fault, 0 for the whole file
  std::string message;   // when not ok: "ligne N : reason"
};

// Reads PED text. Never throws and never reads outside the text; any input
// either gives a well-formed pedigree or a refusal with a message.
PedReadResult ReadPedText(std::string_view text, const PedReadOptions& options = {});

}  // namespace sylvane
