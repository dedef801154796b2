/*
 * Turns a pedigree into versioned JSON and reads that JSON back under strict checks. Writing walks
 * the grid and builds one object per present person, with derived places and child counts computed
 * from the grid beside the stored fields. Reading goes from cheap checks to costly ones: text
 * size, nesting, parsing, top-level keys, each person into the grid, the layout rules, and last
 * the derived fields. That last step calls the same helpers as the writer, so both directions
 * agree on who is whose parent or spouse. The first check that fails leaves its French message in
 * the reader and ends the read.
 */
#include "exchange/pedigree_json.h"

#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

#include "pedigree/invariants.h"
#include "pedigree/layout.h"
#include "text/cp437.h"
#include "text/json_nesting.h"

namespace sylvane {

using Json = nlohmann::ordered_json;

namespace {

// The position in the array is the stored value: 0 is male, 1 female, 2 embryo. The writer indexes
// by value and the reader stores the index it finds, so reordering the names would change the
// meaning of texts already written.
constexpr std::array<std::string_view, 3> kSexNames{"male", "female", "embryo"};
// Indexed by the stored phenotype in the same way, so "affected" is 1.
constexpr std::array<std::string_view, 3> kPhenotypeNames{"normal", "affected", "unknown"};

// Far more than the form needs; a larger text is no pedigree.
constexpr std::size_t kMaxTextBytes = 1 << 20;
// The form nests four deep (the top object, the persons, a person, its
// spouse); deeper text is refused before it is parsed.
constexpr int kMaxNesting = 8;

// A place is this two-key object wherever parents or spouse refer to another person; both numbers
// count from 1.
Json Place(int generation, int slot) { return Json{{"generation", generation}, {"slot", slot}}; }

// Gives the name for 0..2 and the bare number for anything else, so that a damaged record still
// shows its value. Such a text cannot be read back, because Choice accepts only the names.
Json NameOrNumber(const std::array<std::string_view, 3>& names, int value) {
  if (value >= 0 && value < static_cast<int>(names.size())) {
    return std::string(names[static_cast<std::size_t>(value)]);
  }
  return value;
}

// The partner of a married person: a married-in person's partner stands in
// the slot before (the founder's spouse's partner is the founder), a married
// blood relative's in the slot after.
Json SpouseOf(const PedigreeGrid& grid, int g, int s) {
  const Person& person = grid.At(g, s);
  // Generation 1 is decided by slot alone, before the flags are looked at: slot 1 points to slot
  // 2, and any other slot points to slot 1.
  if (g == 1) return s == 1 ? Place(1, 2) : Place(1, 1);
  // The order matters: a person who married in looks to the slot before even when also flagged
  // married. In slot 1 there is no slot before, so the partner is null.
  if (person.external) return s > 1 ? Place(g, s - 1) : Json(nullptr);
  // A married person in the last slot has no next slot to point to and falls through to null.
  if (person.married && s < kSlots) return Place(g, s + 1);
  return nullptr;
}

// A blood relative's parents: the parent whose family holds the slot, and
// that parent's spouse in the next slot.
Json ParentsOf(const PedigreeGrid& grid, int g, int s) {
  const Person& person = grid.At(g, s);
  int parent = 0;
  // The tests run left to right: generation 1 stops before ParentSlot is asked about a generation
  // above it, and parent is only looked at once ParentSlot has succeeded. A parent in the last
  // slot is refused because the spouse's place, parent + 1, would lie outside the grid.
  if (g == 1 || person.external || !ParentSlot(grid, g, s, parent) || parent >= kSlots) {
    return nullptr;
  }
  // The two places stand in slot order, not as father and mother. For a person of generation 3
  // whose parent slot is 4, this gives generation 2, slots 4 and 5. Array order counts in the
  // reader's comparison, so the same two places swapped are refused.
  return Json::array({Place(g - 1, parent), Place(g - 1, parent + 1)});
}

// Keys come out in the order they are assigned here, since the JSON type keeps insertion order. A
// key added here must also join the list in Reader::Person, or the program would refuse its own
// output.
Json PersonToJson(const PedigreeGrid& grid, int g, int s) {
  const Person& p = grid.At(g, s);
  Json person;
  person["generation"] = g;
  person["slot"] = s;
  person["sex"] = NameOrNumber(kSexNames, p.sex);
  person["phenotype"] = NameOrNumber(kPhenotypeNames, p.phenotype);
  person["carrierRisk"] = p.carrierRisk;
  person["married"] = p.married;
  person["marriedIn"] = p.external;
  person["childCount"] = p.childCount;
  person["counters"] = Json::array({p.genotypeCount[0], p.genotypeCount[1], p.genotypeCount[2]});
  person["children"] = NumberOfChildren(grid, g, s);
  person["parents"] = ParentsOf(grid, g, s);
  person["spouse"] = SpouseOf(grid, g, s);
  return person;
}

// The switch has no default, so a compiler can warn when a new rule lacks its sentence; the
// general sentence after it serves any value that matches no case.
std::string RuleText(LayoutRule rule) {
  switch (rule) {
    case LayoutRule::FieldRange:
      return "un sexe ou un phénotype hors de 0..2";
    case LayoutRule::Gap:
      return "une personne après une place vide";
    case LayoutRule::FounderCouple:
      return "la génération 1 n'est pas le couple fondateur";
    case LayoutRule::SpouseAfterRelative:
      return "une personne mariée de la famille n'est pas suivie de son conjoint";
    case LayoutRule::MarriedInPlace:
      return "une personne entrée par alliance n'est le conjoint de personne";
    case LayoutRule::ChildCountOwner:
      return "des enfants comptés chez une personne qui ne peut en avoir";
    case LayoutRule::LastGeneration:
      return "une personne de la génération 5 a des enfants";
    case LayoutRule::FamilyBoundary:
      return "une famille commence par un conjoint";
    case LayoutRule::ChildCountSum:
      return "les familles ne correspondent pas aux personnes de la génération suivante";
  }
  return "une règle de disposition n'est pas respectée";
}

// A key as the message quotes it: at most 40 bytes, cut at a character.
std::string QuotedKey(const std::string& key) {
  if (key.size() <= 40) return key;
  // The key is longer than 40 bytes here, so the byte at 40 exists. If it continues a UTF-8
  // character (top bits 10), the cut moves back to where that character starts: with a two-byte
  // character at 39 and 40, end becomes 39 and the character is dropped whole.
  std::size_t end = 40;
  while (end > 0 && (static_cast<unsigned char>(key[end]) & 0xC0) == 0x80) --end;
  return key.substr(0, end) + "…";
}

// The derived field as the reader compares it: key order does not matter.
nlohmann::json Unordered(const Json& value) { return nlohmann::json::parse(value.dump()); }

// The checks of one read, over the parsed text. Each returns false after
// setting the message.
class Reader {
 public:
  using Json = nlohmann::json;

  // The message of the check that failed; it means something only after a check has returned
  // false.
  std::string error;

  // Returns false so that a check can record its message and give up in one statement.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // Every key of `object` is one of `allowed`.
  template <std::size_t N>
  bool OnlyKeys(const Json& object, const std::array<std::string_view, N>& allowed,
                const std::string& where) {
    // Only looks for keys too many; a missing key is found later, when Member asks for it.
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (std::string_view key : allowed) known = known || it.key() == key;
      if (!known) return Fail(where + " : clé inconnue « " + QuotedKey(it.key()) + " »");
    }
    return true;
  }

  // On success out points into the parsed text, so it is valid only as long as the root object in
  // ReadText lives. On failure it is left as it was.
  bool Member(const Json& object, const char* key, const std::string& where, const Json*& out) {
    const auto it = object.find(key);
    if (it == object.end()) return Fail(where + " : la clé « " + key + " » manque");
    out = &*it;
    return true;
  }

  bool Integer(const Json& object, const char* key, std::int64_t min, std::int64_t max,
               const std::string& where, std::int64_t& out) {
    const Json* value = nullptr;
    if (!Member(object, key, where, value)) return false;
    return IntegerValue(*value, key, min, max, where, out);
  }

  // Both bounds are inclusive. A number written with a fraction, such as 2.0, is not an integer to
  // the parser and is refused, whatever its value.
  bool IntegerValue(const Json& value, const std::string& what, std::int64_t min,
                    std::int64_t max, const std::string& where, std::int64_t& out) {
    const std::string range = " (" + std::to_string(min) + " à " + std::to_string(max) + ")";
    if (!value.is_number_integer()) {
      return Fail(where + " : « " + what + " » doit être un nombre entier" + range);
    }
    // The parser keeps non-negative integers as unsigned. They are compared with max before the
    // cast, because a value above the signed range, such as 2^63, would turn negative. The cast of
    // max relies on callers passing a max that is not negative.
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(max)) {
        return Fail(where + " : « " + what + " » hors limites" + range);
      }
      out = static_cast<std::int64_t>(u);
    } else {
      out = value.get<std::int64_t>();
    }
    if (out < min || out > max) return Fail(where + " : « " + what + " » hors limites" + range);
    return true;
  }

  bool Boolean(const Json& object, const char* key, const std::string& where, bool& out) {
    const Json* value = nullptr;
    if (!Member(object, key, where, value)) return false;
    if (!value->is_boolean()) return Fail(where + " : « " + key + " » doit valoir true ou false");
    out = value->get<bool>();
    return true;
  }

  bool Choice(const Json& object, const char* key, const std::array<std::string_view, 3>& names,
              const std::string& where, std::uint8_t& out) {
    const Json* value = nullptr;
    if (!Member(object, key, where, value)) return false;
    // A value that is no string and a string that is no known name both end at the same message,
    // which lists the three choices. The comparison is exact, case included.
    if (value->is_string()) {
      const auto& text = value->get_ref<const std::string&>();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) {
          out = static_cast<std::uint8_t>(i);
          return true;
        }
      }
    }
    return Fail(where + " : « " + key + " » doit valoir \"" + std::string(names[0]) + "\", \"" +
                std::string(names[1]) + "\" ou \"" + std::string(names[2]) + "\"");
  }

  bool Top(const Json& root, Pedigree& pedigree, std::vector<const Json*>& persons) {
    const std::string where = "le pédigrée";
    if (!root.is_object()) return Fail("le texte n'est pas un objet JSON");
    if (!OnlyKeys(root, std::array<std::string_view, 4>{"format", "version", "name", "persons"},
                  where)) {
      return false;
    }
    const Json* format = nullptr;
    if (!Member(root, "format", where, format)) return false;
    if (!format->is_string() || format->get_ref<const std::string&>() != kPedigreeFormat) {
      return Fail("ce n'est pas un pédigrée de Sylvane (« format » doit valoir \"" +
                  std::string(kPedigreeFormat) + "\")");
    }
    const Json* version = nullptr;
    if (!Member(root, "version", where, version)) return false;
    // A plain 1 arrives as unsigned; the signed branch is there for negative numbers, which it
    // refuses. A version of 1.0 or "1" is refused too, and only an integer is repeated in the
    // message.
    const bool supported =
        version->is_number_unsigned()
            ? version->get<std::uint64_t>() == static_cast<std::uint64_t>(kPedigreeFormatVersion)
            : version->is_number_integer() && version->get<std::int64_t>() == kPedigreeFormatVersion;
    if (!supported) {
      const std::string which = version->is_number_integer() ? " " + version->dump() : "";
      return Fail("version" + which + " non prise en charge (seule la version " +
                  std::to_string(kPedigreeFormatVersion) + " est lue)");
    }
    const Json* name = nullptr;
    if (!Member(root, "name", where, name)) return false;
    if (!name->is_string()) return Fail("le nom doit être un texte");
    std::string cp437;
    if (!TryCp437(name->get_ref<const std::string&>(), cp437)) {
      return Fail("le nom contient un caractère que le programme ne sait pas écrire");
    }
    // The length is measured after conversion, where each character is one byte, so an "é" counts
    // once although it takes two bytes in the UTF-8 text.
    if (cp437.size() > kMaxTextLength) {
      return Fail("le nom dépasse " + std::to_string(kMaxTextLength) + " caractères");
    }
    pedigree.SetName(cp437);
    const Json* list = nullptr;
    if (!Member(root, "persons", where, list)) return false;
    if (!list->is_array()) return Fail("« persons » doit être une liste");
    // Bounds the list before any person is read; two entries for one place are caught later, in
    // Person.
    if (list->size() > static_cast<std::size_t>(kGenerations * kSlots)) {
      return Fail("plus de 50 personnes : la grille n'en tient que 50");
    }
    // Keeps pointers instead of copies; root must outlive the list.
    for (const Json& person : *list) persons.push_back(&person);
    return true;
  }

  // A person already stored in the grid, with its JSON object, so that Derived can return to it
  // once the grid is complete.
  struct Read {
    const Json* object;
    int generation;
    int slot;
  };

  bool Person(const Json& object, std::size_t index, PedigreeGrid& grid,
              std::array<bool, kGenerations * kSlots>& seen, std::vector<Read>& read) {
    // Until the place is known, messages name the person by its rank in the list, counted from 1;
    // after that they name generation and slot.
    std::string where = "la personne n° " + std::to_string(index + 1);
    if (!object.is_object()) return Fail(where + " n'est pas un objet");
    constexpr std::array<std::string_view, 12> keys{
        "generation", "slot",     "sex",     "phenotype", "carrierRisk", "married",
        "marriedIn",  "childCount", "counters", "children", "parents",     "spouse"};
    if (!OnlyKeys(object, keys, where)) return false;
    std::int64_t g = 0;
    std::int64_t s = 0;
    if (!Integer(object, "generation", 1, kGenerations, where, g)) return false;
    if (!Integer(object, "slot", 1, kSlots, where, s)) return false;
    const int generation = static_cast<int>(g);
    const int slot = static_cast<int>(s);
    // Numbers the places from 0, generation by generation: with ten slots, generation 3, slot 4 is
    // 2 * 10 + 3 = 23. The range checks just above keep the index inside the array.
    const std::size_t at = static_cast<std::size_t>((generation - 1) * kSlots + slot - 1);
    where = "la personne de la génération " + std::to_string(g) + ", place " + std::to_string(s);
    if (seen[at]) return Fail(where + " figure deux fois");
    seen[at] = true;

    // The type needs its namespace here, because inside this class Person is the method. Starting
    // from EmptyPerson gives any field the JSON does not carry a defined value.
    sylvane::Person p = EmptyPerson;
    p.present = true;
    std::int64_t risk = 0;
    std::int64_t childCount = 0;
    if (!Choice(object, "sex", kSexNames, where, p.sex)) return false;
    if (!Choice(object, "phenotype", kPhenotypeNames, where, p.phenotype)) return false;
    if (!Integer(object, "carrierRisk", 0, 100, where, risk)) return false;
    if (!Boolean(object, "married", where, p.married)) return false;
    if (!Boolean(object, "marriedIn", where, p.external)) return false;
    if (!Integer(object, "childCount", 0, kSlots, where, childCount)) return false;
    // The ranges checked above, 0..100 and 0..10, fit in 16 bits, so these casts lose nothing.
    p.carrierRisk = static_cast<std::int16_t>(risk);
    p.childCount = static_cast<std::int16_t>(childCount);
    const Json* counters = nullptr;
    if (!Member(object, "counters", where, counters)) return false;
    if (!counters->is_array() || counters->size() != 3) {
      return Fail(where + " : « counters » doit être une liste de trois nombres");
    }
    for (std::size_t k = 0; k < 3; ++k) {
      std::int64_t count = 0;
      if (!IntegerValue((*counters)[k], "counters", 0, std::numeric_limits<std::int32_t>::max(),
                        where, count)) {
        return false;
      }
      p.genotypeCount[k] = static_cast<std::int32_t>(count);
    }
    // The record reaches the grid only after all its stored fields have passed. The keys children,
    // parents and spouse were allowed but not examined; Derived compares them later.
    grid.At(generation, slot) = p;
    read.push_back({&object, generation, slot});
    return true;
  }

  // The derived fields, when given, say what the grid says.
  bool Derived(const Read& person, const PedigreeGrid& grid) {
    const Json& object = *person.object;
    const int g = person.generation;
    const int s = person.slot;
    const std::string where =
        "la personne de la génération " + std::to_string(g) + ", place " + std::to_string(s);
    const auto children = object.find("children");
    // A missing key passes, but one that is present must match, null included: a null parents is
    // refused for a person to whom the grid gives parents.
    if (children != object.end() && *children != Json(NumberOfChildren(grid, g, s))) {
      return Fail(where + " : « children » ne correspond pas à la grille");
    }
    const auto parents = object.find("parents");
    if (parents != object.end() && *parents != Unordered(ParentsOf(grid, g, s))) {
      return Fail(where + " : « parents » ne correspond pas à la grille");
    }
    const auto spouse = object.find("spouse");
    if (spouse != object.end() && *spouse != Unordered(SpouseOf(grid, g, s))) {
      return Fail(where + " : « spouse » ne correspond pas à la grille");
    }
    return true;
  }

  std::optional<Pedigree> ReadText(std::string_view text) {
    if (text.size() > kMaxTextBytes) {
      Fail("le texte est trop long pour un pédigrée");
      return std::nullopt;
    }
    if (!NestingWithinLimit(text, kMaxNesting)) {
      Fail("le texte est imbriqué trop profondément pour un pédigrée");
      return std::nullopt;
    }
    // The last argument turns parser exceptions off: invalid JSON gives a discarded value, tested
    // next, instead of a throw.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
      Fail("le texte n'est pas du JSON valide");
      return std::nullopt;
    }
    Pedigree pedigree;
    // Slots the text does not mention must be EmptyPerson before the layout check looks for gaps.
    pedigree.grid.persons.fill(EmptyPerson);
    std::vector<const Json*> persons;
    if (!Top(root, pedigree, persons)) return std::nullopt;
    std::array<bool, kGenerations * kSlots> seen{};
    std::vector<Read> read;
    for (std::size_t i = 0; i < persons.size(); ++i) {
      if (!Person(*persons[i], i, pedigree.grid, seen, read)) return std::nullopt;
    }
    // Comes after the last person, since the order in the list is free and a gap may be filled by
    // a later entry. It also comes before Derived, whose helpers find relatives by relying on the
    // layout.
    if (const std::optional<LayoutFault> fault = FindLayoutFault(pedigree.grid)) {
      std::string where = "la génération " + std::to_string(fault->generation);
      // A fault without a slot of its own is reported by generation alone.
      if (fault->slot > 0) where += ", place " + std::to_string(fault->slot);
      Fail("grille invalide (" + where + ") : " + RuleText(fault->rule));
      return std::nullopt;
    }
    for (const Read& person : read) {
      if (!Derived(person, pedigree.grid)) return std::nullopt;
    }
    return pedigree;
  }
};

}  // namespace

Json PedigreeToJson(const Pedigree& pedigree) {
  Json root;
  root["format"] = std::string(kPedigreeFormat);
  root["version"] = kPedigreeFormatVersion;
  root["name"] = Utf8FromCp437(pedigree.Name());
  Json persons = Json::array();
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      // Tests every slot instead of stopping at the first empty one, so a person after a gap is
      // still written. Layout is not checked here; a grid that breaks the rules gives a text the
      // reader refuses.
      if (pedigree.grid.At(g, s).present) persons.push_back(PersonToJson(pedigree.grid, g, s));
    }
  }
  root["persons"] = std::move(persons);
  return root;
}

std::string PedigreeJsonText(const Pedigree& pedigree) {
  return PedigreeToJson(pedigree).dump(2) + "\n";
}

// The caller gets either a pedigree or a message, not both. A new Reader for each call keeps an
// earlier message from showing up in a later result.
PedigreeJsonRead ReadPedigreeJson(std::string_view text) {
  PedigreeJsonRead result;
  Reader reader;
  try {
    result.pedigree = reader.ReadText(text);
    if (!result.pedigree) result.error = reader.error;
  } catch (const std::exception&) {
    // The checks above leave nothing to throw; this is the last guard, so
    // that no text can end the program.
    result.pedigree.reset();
    result.error = "le texte n'est pas un pédigrée lisible";
  }
  return result;
}

}  // namespace sylvane
