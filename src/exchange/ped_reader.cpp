#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/ped_file.h"
#include "pedigree/invariants.h"
#include "text/quoted_text.h"
#include "text/text_lines.h"

namespace sylvane {
namespace {

// One person line of the file.
struct Entry {
  int line = 0;
  std::string id, father, mother;
  int sex = 0;        // PED code: 1 male, 2 female, 0 unknown
  int affection = 0;  // PED code: 1 unaffected, 2 affected, 0 unknown
  // Indexes into entries_, -1 for a person without parents. LinkParents sets both or neither,
  // which is why HasParents can test the father alone.
  int fatherIndex = -1;
  int motherIndex = -1;
  // Index of the one spouse, -1 while there is none. FormCouples fills it for parents,
  // FindFounders for a founder couple without children, PairChildlessSpouses for the other
  // childless couples.
  int partner = -1;
  int generation = 0;  // where the person was laid, 0 while not laid
  int slot = 0;
  bool HasParents() const { return fatherIndex >= 0; }
};

// Two persons named together as father and mother, with their children in
// the order of the lines.
struct Couple {
  int father = -1;
  int mother = -1;
  // The line of the first child that names this couple, used to place refusals about the couple as
  // a whole.
  int firstLine = 0;
  std::vector<int> children;
};

// A refusal on its way out: the line at fault and the reason.
struct Refusal {
  // 0 when the fault belongs to the whole file; the message then goes out without its "ligne N"
  // prefix.
  int line = 0;
  std::string reason;
};

// Carriage return counts as blank so that files with CRLF line ends read the same. Newline is
// absent because ReadLines has already split on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Leading, trailing and repeated blanks yield no field, so no stored field is an empty string.
    // ReadLines relies on this when it looks at fields[0][0].
    if (i > start) fields.emplace_back(line.substr(start, i - start));
  }
  return fields;
}

bool SexCode(const std::string& field, int& code) {
  // The whole field must match: "01" or "1.0" is refused, and code is then left untouched.
  if (field == "0" || field == "1" || field == "2") {
    code = field[0] - '0';
    return true;
  }
  return false;
}

// 0, 1 and 2, and -9, which some tools write for an unknown affection.
bool AffectionCode(const std::string& field, int& code) {
  if (field == "-9") {
    code = 0;
    return true;
  }
  return SexCode(field, code);
}

// Quotes an identifier from the file for a message, cut to 20 characters
// and safe for a terminal.
std::string Quoted(const std::string& id) { return QuotedForMessage(id, 20); }

class PedLayout {
 public:
  PedLayout(std::string_view text, const PedReadOptions& options) : text_(text), options_(options) {
    // Clamping here keeps the later casts to int16_t in range: -5 becomes 0 and 250 becomes 100.
    // An absent value stays absent, because its default depends on whether the person is a founder
    // or a spouse.
    if (options_.carrierRisk) options_.carrierRisk = std::clamp(*options_.carrierRisk, 0, 100);
  }

  PedReadResult Run() {
    PedReadResult result;
    // Each step assumes that the earlier ones succeeded: parent indexes must exist before couples
    // are formed, and the founders must have their partner before the leftover spouses are looked
    // for.
    std::optional<Refusal> refusal = ReadLines();
    if (!refusal) refusal = LinkParents();
    if (!refusal) refusal = FormCouples();
    if (!refusal) refusal = FindFounders();
    if (!refusal) refusal = PairChildlessSpouses();
    if (!refusal) refusal = LayGrid(result.pedigree);
    if (!refusal && !IsWellFormed(result.pedigree.grid)) {
      refusal = Refusal{0, "la famille ne se dispose pas dans l'arbre"};
    }
    if (refusal) {
      result.line = refusal->line;
      result.message = (refusal->line > 0 ? "ligne " + std::to_string(refusal->line) + " : " : std::string()) +
                       refusal->reason;
      // LayGrid may have filled part of the grid before refusing; the caller gets a fresh pedigree
      // instead of a half-laid one.
      result.pedigree = Pedigree{};
      return result;
    }
    result.ok = true;
    result.familyId = family_;
    result.pedigree.SetName(CutText(Cp437(family_)));
    return result;
  }

 private:
  std::optional<Refusal> ReadLines() {
    int number = 0;
    std::size_t start = 0;
    // A line ends with LF, CRLF or a lone CR (text/text_lines.h).
    while (start < text_.size()) {
      const std::size_t end = LineEnd(text_, start);
      std::string_view line = text_.substr(start, end - start);
      start = NextLineStart(text_, end);
      ++number;
      std::vector<std::string> fields = Fields(line);
      if (fields.empty() || fields[0][0] == '#') continue;
      if (fields.size() < 6) {
        return Refusal{number, "ligne mal formée : six colonnes attendues (famille, personne, père, mère, "
                               "sexe, atteinte)"};
      }
      Entry entry;
      entry.line = number;
      entry.id = fields[1];
      entry.father = fields[2];
      entry.mother = fields[3];
      if (!SexCode(fields[4], entry.sex)) {
        return Refusal{number, "ligne mal formée : sexe " + Quoted(fields[4]) + " (1, 2 ou 0 attendu)"};
      }
      if (!AffectionCode(fields[5], entry.affection)) {
        return Refusal{number, "ligne mal formée : atteinte " + Quoted(fields[5]) + " (1, 2 ou 0 attendu)"};
      }
      if (entry.id == "0") return Refusal{number, "ligne mal formée : une personne ne peut pas s'appeler 0"};
      if (entries_.empty()) {
        family_ = fields[0];
      } else if (fields[0] != family_) {
        return Refusal{number, "une autre famille (" + Quoted(fields[0]) + ") que celle de la ligne " +
                                   std::to_string(entries_.front().line) + " : une seule famille par fichier"};
      }
      if (index_.count(entry.id) != 0) {
        return Refusal{number, "la personne " + Quoted(entry.id) + " est déjà décrite ligne " +
                                   std::to_string(entries_[static_cast<std::size_t>(index_[entry.id])].line)};
      }
      index_[entry.id] = static_cast<int>(entries_.size());
      entries_.push_back(std::move(entry));
      if (end == text_.size()) break;
    }
    if (entries_.empty()) return Refusal{0, "le fichier ne décrit aucune personne"};
    return std::nullopt;
  }

  // Runs after all lines are read, so a child may stand before its parents in the file.
  std::optional<Refusal> LinkParents() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      const bool noFather = e.father == "0";
      const bool noMother = e.mother == "0";
      if (noFather && noMother) continue;
      if (noFather || noMother) {
        return Refusal{e.line, "il manque " + std::string(noFather ? "le père" : "la mère") + " de " +
                                   Quoted(e.id) + " : il faut les deux parents ou aucun"};
      }
      auto father = index_.find(e.father);
      if (father == index_.end()) return Refusal{e.line, "père inconnu : " + Quoted(e.father)};
      auto mother = index_.find(e.mother);
      if (mother == index_.end()) return Refusal{e.line, "mère inconnue : " + Quoted(e.mother)};
      // Catches a loop of length one. Longer loops show up in FindFounders or at the end of
      // LayGrid.
      if (father->second == static_cast<int>(i) || mother->second == static_cast<int>(i)) {
        return Refusal{e.line, Quoted(e.id) + " est son propre parent (boucle)"};
      }
      if (father->second == mother->second) {
        return Refusal{e.line, "le père et la mère de " + Quoted(e.id) + " sont la même personne"};
      }
      // PED's sex 0 is an unknown sex, which no parent has (the grid's
      // embryos have no children); the parent's own line says it.
      for (const auto& [parent, word] : {std::pair{father->second, "le père"}, std::pair{mother->second, "la mère"}}) {
        const Entry& p = entries_[static_cast<std::size_t>(parent)];
        if (p.sex == 0) {
          return Refusal{p.line, Quoted(p.id) + ", " + word + " de " + Quoted(e.id) + " (ligne " +
                                     std::to_string(e.line) + "), est de sexe inconnu (0) : un parent est un homme "
                                     "ou une femme"};
        }
      }
      // Sex 0 was refused just above, so with this test and the next a linked father has sex 1 and
      // a linked mother sex 2.
      if (entries_[static_cast<std::size_t>(father->second)].sex == 2) {
        return Refusal{e.line, "le père " + Quoted(e.father) + " est une femme"};
      }
      if (entries_[static_cast<std::size_t>(mother->second)].sex == 1) {
        return Refusal{e.line, "la mère " + Quoted(e.mother) + " est un homme"};
      }
      e.fatherIndex = father->second;
      e.motherIndex = mother->second;
    }
    return std::nullopt;
  }

  // Gathers the couples in the order of their first child, and gives every
  // parent its one partner.
  std::optional<Refusal> FormCouples() {
    // Maps (father, mother) to an index in couples_. The sexes are settled by now, so one couple
    // cannot also appear under the reversed key.
    std::map<std::pair<int, int>, int> byParents;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (!e.HasParents()) continue;
      auto key = std::make_pair(e.fatherIndex, e.motherIndex);
      auto found = byParents.find(key);
      if (found == byParents.end()) {
        // Both directions are needed, since either parent may already have another partner. If
        // person 0 has a child with 1 and later one with 2, the second call for person 0 finds
        // partner 1 and refuses.
        if (auto refusal = Partner(e.fatherIndex, e.motherIndex, e.line)) return refusal;
        if (auto refusal = Partner(e.motherIndex, e.fatherIndex, e.line)) return refusal;
        found = byParents.emplace(key, static_cast<int>(couples_.size())).first;
        couples_.push_back(Couple{e.fatherIndex, e.motherIndex, e.line, {}});
      }
      // Entries are visited in file order, so children keep the order of their lines, which
      // LayGrid turns into slot order.
      couples_[static_cast<std::size_t>(found->second)].children.push_back(static_cast<int>(i));
    }
    return std::nullopt;
  }

  std::optional<Refusal> Partner(int person, int partner, int line) {
    Entry& e = entries_[static_cast<std::size_t>(person)];
    if (e.partner >= 0 && e.partner != partner) {
      return Refusal{line, Quoted(e.id) + " a des enfants de deux partenaires (" +
                               Quoted(entries_[static_cast<std::size_t>(e.partner)].id) + " et " +
                               Quoted(entries_[static_cast<std::size_t>(partner)].id) + ")"};
    }
    e.partner = partner;
    return std::nullopt;
  }

  // The founder couple is the one couple of two persons without parents;
  // in a couple one partner may have parents (a blood relative and the
  // spouse who married in), never both.
  std::optional<Refusal> FindFounders() {
    for (std::size_t c = 0; c < couples_.size(); ++c) {
      const Couple& couple = couples_[c];
      const Entry& father = entries_[static_cast<std::size_t>(couple.father)];
      const Entry& mother = entries_[static_cast<std::size_t>(couple.mother)];
      if (father.HasParents() && mother.HasParents()) {
        return Refusal{couple.firstLine, "les parents " + Quoted(father.id) + " et " + Quoted(mother.id) +
                                             " descendent tous deux de la famille : un conjoint ne peut pas "
                                             "être aussi un descendant (boucle)"};
      }
      if (father.HasParents() || mother.HasParents()) continue;
      // A second couple without parents would be the root of another tree, and the grid has room
      // for one founder couple.
      if (founderCouple_ >= 0) {
        return Refusal{couple.firstLine, "deux couples fondateurs : " + Quoted(father.id) + " et " +
                                             Quoted(mother.id) + " n'ont pas de parents non plus"};
      }
      founderCouple_ = static_cast<int>(c);
    }
    if (founderCouple_ >= 0) {
      const Couple& couple = couples_[static_cast<std::size_t>(founderCouple_)];
      // The mother comes first because the first of the pair is laid at slot 1.
      founders_ = {couple.mother, couple.father};
      return std::nullopt;
    }
    if (!couples_.empty()) {
      return Refusal{couples_.front().firstLine, "aucun couple fondateur : chaque couple a un parent qui "
                                                 "descend d'un autre (boucle)"};
    }
    // Nobody has children: the first two lines are the founder couple, the
    // woman first, as a new pedigree has it.
    if (entries_.size() < 2) return Refusal{entries_.front().line, "il faut un couple fondateur"};
    const bool secondIsWoman = entries_[1].sex == 2 && entries_[0].sex != 2;
    founders_ = secondIsWoman ? std::make_pair(1, 0) : std::make_pair(0, 1);
    // No child links these two, so they are made partners here; otherwise PairChildlessSpouses
    // would refuse them as strangers.
    entries_[0].partner = 1;
    entries_[1].partner = 0;
    return std::nullopt;
  }

  // A married blood relative without children has a spouse whom no line
  // links to anyone: a person without parents, written on the line just
  // after its partner. Anyone else without parents, children or partner
  // does not belong to the family.
  std::optional<Refusal> PairChildlessSpouses() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      if (e.HasParents() || e.partner >= 0) continue;
      if (i > 0) {
        Entry& before = entries_[i - 1];
        // The partner test limits a relative to one spouse. After the lines son, wife, stranger,
        // the wife is paired with the son; the stranger then follows someone without parents and
        // is refused.
        if (before.HasParents() && before.partner < 0) {
          before.partner = static_cast<int>(i);
          e.partner = static_cast<int>(i - 1);
          continue;
        }
      }
      return Refusal{e.line, Quoted(e.id) + " n'a ni parents ni enfants dans la famille et ne suit pas la "
                                             "ligne d'un conjoint"};
    }
    return std::nullopt;
  }

  // Takes the remaining fields from the model, which differs for the founder and the spouse.
  Person Founder(const Entry& e, const Person& model) const {
    Person p = model;
    p.sex = SexOf(e);
    p.phenotype = PhenotypeOf(e);
    p.carrierRisk = static_cast<std::int16_t>(options_.carrierRisk.value_or(50));
    return p;
  }

  // PED and the grid number the sexes differently: 1 becomes 0, 2 becomes 1, and 0 (unknown)
  // becomes 2. PhenotypeOf shifts the affection codes in the same way.
  static std::uint8_t SexOf(const Entry& e) {
    return static_cast<std::uint8_t>(e.sex == 1 ? 0 : e.sex == 2 ? 1 : 2);
  }
  static std::uint8_t PhenotypeOf(const Entry& e) {
    return static_cast<std::uint8_t>(e.affection == 1 ? 0 : e.affection == 2 ? 1 : 2);
  }

  // Puts the person of entry `index` at the next free slot of `generation`.
  std::optional<Refusal> Place(PedigreeGrid& grid, int generation, int index, const Person& person) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    // Must come before used_ is indexed, which has one counter per allowed generation.
    if (generation > kGenerations) {
      return Refusal{e.line, Quoted(e.id) + " serait à la génération " + std::to_string(generation) +
                                 " : l'arbre en a 5 au plus"};
    }
    // The number of slots filled so far. Slots count from 1, so after the increment it is also the
    // slot to use: with 2 filled, the next person gets slot 3.
    int& used = used_[static_cast<std::size_t>(generation - 1)];
    if (used == kSlots) {
      return Refusal{e.line, Quoted(e.id) + " serait la 11e personne de la génération " +
                                 std::to_string(generation) + " : 10 au plus par génération"};
    }
    ++used;
    grid.At(generation, used) = person;
    e.generation = generation;
    e.slot = used;
    return std::nullopt;
  }

  // The couple whose children are laid under the person at (g, s): the
  // founder's, or that of a blood relative with a partner.
  const Couple* CoupleOf(int index) const {
    // At most one couple can match, since Partner refuses a second one. The result is null for a
    // person without children, and the pointer holds because couples_ no longer grows.
    for (const Couple& couple : couples_) {
      if (couple.father == index || couple.mother == index) return &couple;
    }
    return nullptr;
  }

  std::optional<Refusal> LayGrid(Pedigree& pedigree) {
    PedigreeGrid& grid = pedigree.grid;
    // Slots that receive nobody must read as empty, whatever a new Pedigree contains.
    for (Person& p : grid.persons) p = EmptyPerson;
    const Entry& founder = entries_[static_cast<std::size_t>(founders_.first)];
    const Entry& spouse = entries_[static_cast<std::size_t>(founders_.second)];
    if (auto r = Place(grid, 1, founders_.first, Founder(founder, FounderTemplate))) return r;
    if (auto r = Place(grid, 1, founders_.second, Founder(spouse, FounderSpouseTemplate))) return r;
    // Which entry stands at each slot, generation by generation.
    std::vector<std::vector<int>> rows(kGenerations + 1);
    // rows[g - 1] lists generation g. Children go to rows[g] while rows[g - 1] is being walked, so
    // the push does not disturb the loop.
    rows[0] = {founders_.first, founders_.second};
    // The last generation is walked too, although nothing fits below it. Place then refuses its
    // children with the right reason; left unplaced, they would be reported as a loop.
    for (int g = 1; g <= kGenerations; ++g) {
      for (int index : rows[static_cast<std::size_t>(g - 1)]) {
        const Entry& head = entries_[static_cast<std::size_t>(index)];
        // Families hang from the founder and from married blood relatives.
        const bool heads = g == 1 ? index == founders_.first : head.HasParents() && head.partner >= 0;
        if (!heads) continue;
        const Couple* couple = CoupleOf(index);
        if (couple == nullptr) continue;
        int placed = 0;
        for (int child : couple->children) {
          const Entry& c = entries_[static_cast<std::size_t>(child)];
          Person person = EmptyPerson;
          person.present = true;
          person.sex = SexOf(c);
          person.phenotype = PhenotypeOf(c);
          // Also true for a married child without children, thanks to PairChildlessSpouses.
          person.married = c.partner >= 0;
          if (auto r = Place(grid, g + 1, child, person)) return r;
          rows[static_cast<std::size_t>(g)].push_back(child);
          ++placed;
          if (c.partner < 0) continue;
          const Entry& spouse = entries_[static_cast<std::size_t>(c.partner)];
          Person married = EmptyPerson;
          married.present = true;
          // Marks the spouse as coming from outside: the exact calculation draws an external
          // person from that person's own record, not from parents.
          married.external = true;
          married.sex = SexOf(spouse);
          married.phenotype = PhenotypeOf(spouse);
          married.carrierRisk = static_cast<std::int16_t>(options_.carrierRisk.value_or(0));
          if (auto r = Place(grid, g + 1, c.partner, married)) return r;
          rows[static_cast<std::size_t>(g)].push_back(c.partner);
          ++placed;
        }
        Entry& placedHead = entries_[static_cast<std::size_t>(index)];
        // Married-in spouses are counted along with the children, so three children of whom two
        // are married give 5. A head without children is skipped above and keeps the count it was
        // laid with.
        grid.At(g, placedHead.slot).childCount = static_cast<std::int16_t>(placed);
      }
    }
    // Catches loops beside a valid founder couple. If A is a child of B and B a child of A, each
    // with an outside spouse, no walk from the founders reaches them and their generation stays 0.
    for (const Entry& e : entries_) {
      if (e.generation == 0) {
        return Refusal{e.line, Quoted(e.id) + " ne descend pas du couple fondateur (ses ascendants forment une "
                                              "boucle)"};
      }
    }
    return std::nullopt;
  }

  // A view of the caller's text, which must outlive this object.
  std::string_view text_;
  PedReadOptions options_;
  std::string family_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> index_;
  std::vector<Couple> couples_;
  int founderCouple_ = -1;
  std::pair<int, int> founders_{-1, -1};  // the founder at slot 1, then the spouse
  // Filled slots per generation, with generation 1 at index 0.
  std::array<int, kGenerations> used_{};
};

}  // namespace

PedReadResult ReadPedText(std::string_view text, const PedReadOptions& options) {
  // Some editors begin a UTF-8 file with a byte order mark; left in, it would
  // make the first line's family differ from the others'.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // substr stops at the end of a shorter text, so an empty or tiny input merely compares unequal.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return PedLayout(text, options).Run();
}

}  // namespace sylvane
