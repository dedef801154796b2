#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/ped_file.h"
#include "pedigree/invariants.h"
#include "support/random_pedigree.h"

namespace sylvane {
namespace {

// The founder couple with two children; the first married (a wife with a
// child of their own), the second an affected embryo-free son.
Pedigree SmallFamily() {
  Pedigree pedigree;
  NewPedigree(pedigree);
  pedigree.SetName("Famille Dupré"_cp);
  PedigreeGrid& grid = pedigree.grid;
  grid.At(1, 1).childCount = 3;
  grid.At(1, 2).phenotype = 1;
  Person son = EmptyPerson;
  son.present = true;
  son.sex = 0;
  son.phenotype = 0;
  son.married = true;
  son.childCount = 1;
  grid.At(2, 1) = son;
  Person wife = EmptyPerson;
  wife.present = true;
  wife.external = true;
  wife.sex = 1;
  wife.phenotype = 0;
  grid.At(2, 2) = wife;
  Person daughter = EmptyPerson;
  daughter.present = true;
  daughter.sex = 1;
  daughter.phenotype = 1;
  grid.At(2, 3) = daughter;
  Person embryo = EmptyPerson;
  embryo.present = true;
  grid.At(3, 1) = embryo;
  return pedigree;
}

const char* const kSmallFamilyLines =
    "FamilleDupré 1.1 0 0 2 1\n"
    "FamilleDupré 1.2 0 0 1 2\n"
    "FamilleDupré 2.1 1.2 1.1 1 1\n"
    "FamilleDupré 2.2 0 0 2 1\n"
    "FamilleDupré 2.3 1.2 1.1 2 2\n"
    "FamilleDupré 3.1 2.1 2.2 0 0\n";

TEST(PedWriter, WritesOneLinePerPersonNamedByPlace) {
  PedWriteResult written = WritePedText(SmallFamily());
  ASSERT_TRUE(written.ok) << written.message;
  EXPECT_EQ(written.text, kSmallFamilyLines);
}

TEST(PedWriter, FamilyIdIsTheNameWithoutBlanks) {
  Pedigree pedigree;
  NewPedigree(pedigree);
  EXPECT_EQ(PedFamilyId(pedigree), "Sansnom");
  pedigree.SetName("  "_cp);
  EXPECT_EQ(PedFamilyId(pedigree), "famille");
  pedigree.SetName("Lié au sexe"_cp);
  EXPECT_EQ(PedFamilyId(pedigree), "Liéausexe");
  pedigree.SetName("# 3"_cp);
  EXPECT_EQ(PedFamilyId(pedigree), "_3");
}

TEST(PedWriter, RefusesWhatPedCannotSay) {
  Pedigree broken = SmallFamily();
  broken.grid.At(1, 1).childCount = 2;  // the families no longer add up
  EXPECT_FALSE(WritePedText(broken).ok);

  Pedigree sameSex = SmallFamily();
  sameSex.grid.At(2, 2).sex = 0;  // the son's spouse a man too
  PedWriteResult written = WritePedText(sameSex);
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.message.find("2.1 et 2.2"), std::string::npos) << written.message;
}

TEST(PedReader, LaysTheFamilyIntoTheGrid) {
  PedReadResult read = ReadPedText(kSmallFamilyLines);
  ASSERT_TRUE(read.ok) << read.message;
  const PedigreeGrid& grid = read.pedigree.grid;
  EXPECT_TRUE(IsWellFormed(grid));
  EXPECT_EQ(read.familyId, "FamilleDupré");
  EXPECT_EQ(read.pedigree.Name(), "FamilleDupré"_cp);
  Pedigree expected = SmallFamily();
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& a = grid.At(g, s);
      const Person& e = expected.grid.At(g, s);
      ASSERT_EQ(a.present, e.present) << g << "." << s;
      if (!a.present) continue;
      EXPECT_EQ(a.sex, e.sex) << g << "." << s;
      EXPECT_EQ(a.phenotype, e.phenotype) << g << "." << s;
      EXPECT_EQ(a.married, e.married) << g << "." << s;
      EXPECT_EQ(a.external, e.external) << g << "." << s;
      EXPECT_EQ(a.childCount, e.childCount) << g << "." << s;
    }
  }
  // Carrier risks: 50 for the founders, 0 for a spouse who married in.
  EXPECT_EQ(grid.At(1, 1).carrierRisk, 50);
  EXPECT_EQ(grid.At(1, 2).carrierRisk, 50);
  EXPECT_EQ(grid.At(2, 2).carrierRisk, 0);
  EXPECT_EQ(grid.At(2, 1).carrierRisk, 0);
}

TEST(PedReader, CarrierRiskOptionGoesToEveryoneWhoMarriedIn) {
  PedReadOptions options;
  options.carrierRisk = 2;
  PedReadResult read = ReadPedText(kSmallFamilyLines, options);
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.pedigree.grid.At(1, 1).carrierRisk, 2);
  EXPECT_EQ(read.pedigree.grid.At(1, 2).carrierRisk, 2);
  EXPECT_EQ(read.pedigree.grid.At(2, 2).carrierRisk, 2);
  EXPECT_EQ(read.pedigree.grid.At(2, 1).carrierRisk, 0);
  options.carrierRisk = 150;
  EXPECT_EQ(ReadPedText(kSmallFamilyLines, options).pedigree.grid.At(2, 2).carrierRisk, 100);
}

// Files from other tools: any identifiers, lines in any order, tabs, line
// ends LF, CRLF or a lone CR (old Mac editors), blank and comment lines,
// marker columns after the sixth, -9 for unknown.
TEST(PedReader, ReadsFilesWrittenElsewhere) {
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CRLF");
    const std::string text = "# written by hand" + end + "fam\tkid2\tdad\tmum\t2\t-9" + end + end +
                             "fam kid1 dad mum 1 2 A A C G" + end + "fam mum 0 0 2 1" + end + "fam dad 0 0 1 1" + end;
    PedReadResult read = ReadPedText(text);
    ASSERT_TRUE(read.ok) << read.message;
    const PedigreeGrid& grid = read.pedigree.grid;
    EXPECT_EQ(grid.At(1, 1).sex, 1);  // the woman first
    EXPECT_EQ(grid.At(1, 2).sex, 0);
    EXPECT_EQ(grid.At(1, 1).childCount, 2);
    EXPECT_EQ(grid.At(2, 1).sex, 1);        // kid2, the first line
    EXPECT_EQ(grid.At(2, 1).phenotype, 2);  // -9: unknown
    EXPECT_EQ(grid.At(2, 2).phenotype, 1);
    EXPECT_TRUE(IsWellFormed(grid));
    // A fault names its line, counted alike.
    const PedReadResult bad = ReadPedText(text + "fam x 0 0 1" + end);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.line, 7);
  }
}

// Editors on some systems begin a UTF-8 file with a byte order mark; it is
// no part of the first family's name.
TEST(PedReader, ReadsAFileThatBeginsWithAByteOrderMark) {
  PedReadResult read = ReadPedText("\xEF\xBB\xBF" "f\xC3\xA9 1 0 0 2 1\nf\xC3\xA9 2 0 0 1 1\nf\xC3\xA9 3 2 1 1 2\n");
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.familyId, "f\xC3\xA9");
  EXPECT_EQ(read.pedigree.grid.At(2, 1).phenotype, 1);
  // A mark anywhere else is text like any other, and the lines keep their numbers.
  PedReadResult later = ReadPedText("f 1 0 0 2 1\n\xEF\xBB\xBF" "f 2 0 0 1 1\n");
  EXPECT_FALSE(later.ok);
  EXPECT_EQ(later.line, 2);
}

// Children of two families of one generation: the families follow the
// order of their parents' slots, not the order of the lines.
TEST(PedReader, FamiliesFollowTheirParentsSlots) {
  const char* text =
      "f c2 b2 w2 1 1\n"
      "f c1 b1 w1 2 1\n"
      "f m 0 0 2 1\n"
      "f d 0 0 1 1\n"
      "f b1 d m 1 1\n"
      "f w1 0 0 2 1\n"
      "f b2 d m 1 1\n"
      "f w2 0 0 2 1\n";
  PedReadResult read = ReadPedText(text);
  ASSERT_TRUE(read.ok) << read.message;
  const PedigreeGrid& grid = read.pedigree.grid;
  EXPECT_TRUE(IsWellFormed(grid));
  EXPECT_EQ(grid.At(2, 1).childCount, 1);
  EXPECT_EQ(grid.At(3, 1).sex, 1);  // c1, child of b1 at slot 1
  EXPECT_EQ(grid.At(3, 2).sex, 0);  // c2, child of b2 at slot 3
}

struct RefusalCase {
  const char* name;
  const char* text;
  int line;
  const char* reason;  // a piece of the message
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// A chain of n generations, one child each, each child married.
std::string Chain(int generations) {
  std::vector<std::string> lines = {"f 1 0 0 2 1", "f 2 0 0 1 1"};
  std::string father = "2", mother = "1";
  for (int g = 2; g <= generations; ++g) {
    std::string child = "c" + std::to_string(g), spouse = "s" + std::to_string(g);
    lines.push_back("f " + child + " " + father + " " + mother + " 1 1");
    lines.push_back("f " + spouse + " 0 0 2 1");
    father = child;
    mother = spouse;
  }
  lines.push_back("f last " + father + " " + mother + " 1 1");
  return Lines(lines);
}

std::string ElevenChildren() {
  std::vector<std::string> lines = {"f 1 0 0 2 1", "f 2 0 0 1 1"};
  for (int i = 1; i <= 11; ++i) lines.push_back("f k" + std::to_string(i) + " 2 1 1 1");
  return Lines(lines);
}

TEST(PedReader, RefusesWhatTheGridCannotHoldNamingTheLine) {
  const std::string six = Chain(5);
  const std::string eleven = ElevenChildren();
  const std::vector<RefusalCase> cases = {
      {"empty", "\n# nothing\n", 0, "aucune personne"},
      {"five columns", "f 1 0 0 2\n", 1, "six colonnes"},
      {"sex", "f 1 0 0 2 1\nf 2 0 0 3 1\n", 2, "sexe"},
      {"affection", "f 1 0 0 2 1\nf 2 0 0 1 x\n", 2, "atteinte"},
      {"person named 0", "f 0 0 0 2 1\n", 1, "0"},
      {"two families", "f 1 0 0 2 1\ng 2 0 0 1 1\n", 2, "une seule famille"},
      {"same person twice", "f 1 0 0 2 1\nf 1 0 0 1 1\n", 2, "ligne 1"},
      {"one parent missing", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 0 1 1\n", 3, "il manque la mère"},
      {"unknown father", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 9 1 1 1\n", 3, "père inconnu"},
      {"unknown mother", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 9 1 1\n", 3, "mère inconnue"},
      {"father a woman", "f 1 0 0 2 1\nf 2 0 0 2 1\nf 3 2 1 1 1\n", 3, "est une femme"},
      {"mother a man", "f 1 0 0 1 1\nf 2 0 0 1 1\nf 3 2 1 1 1\n", 3, "est un homme"},
      // Sex 0 is an unknown sex, not a grid's embryo: the parent's line.
      {"father of unknown sex", "f 1 0 0 2 1\nf 2 0 0 0 1\nf 3 2 1 1 1\n", 2,
       "« 2 », le père de « 3 » (ligne 3), est de sexe inconnu (0)"},
      {"mother of unknown sex", "f 1 0 0 0 1\nf 2 0 0 1 1\nf 3 2 1 1 1\n", 1, "la mère de « 3 »"},
      {"own parent", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 3 1 1 1\n", 3, "propre parent"},
      {"two founder couples",
       "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 1 1 1\nf 4 0 0 2 1\nf 5 0 0 1 1\nf 6 5 4 1 1\n", 6,
       "deux couples fondateurs"},
      {"two partners", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 1 1 1\nf 4 0 0 2 1\nf 5 3 4 1 1\nf 6 3 1 1 1\n", 6,
       "deux partenaires"},
      {"spouse also a descendant", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 1 1 1\nf 4 2 1 2 1\nf 5 3 4 1 1\n", 5,
       "boucle"},
      {"person with no link", "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 1 1 1\nf 4 0 0 2 1\nf 5 0 0 1 1\n", 5,
       "ni parents ni enfants"},
      {"descent in a circle",
       "f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 2 1 1 1\nf a b w 1 1\nf w 0 0 2 1\nf b a v 1 1\nf v 0 0 2 1\n", 4,
       "ne descend pas"},
      {"no founder couple", "f 1 0 0 2 1\n", 1, "couple fondateur"},
      {"six generations", six.c_str(), 11, "génération 6"},
      {"eleven in a generation", eleven.c_str(), 13, "11e personne"},
  };
  for (const RefusalCase& c : cases) {
    PedReadResult read = ReadPedText(c.text);
    EXPECT_FALSE(read.ok) << c.name;
    EXPECT_EQ(read.line, c.line) << c.name << ": " << read.message;
    EXPECT_NE(read.message.find(c.reason), std::string::npos) << c.name << ": " << read.message;
    if (c.line > 0) {
      EXPECT_EQ(read.message.rfind("ligne " + std::to_string(c.line) + " : ", 0), 0u) << read.message;
    }
    // Nothing is handed back on a refusal.
    EXPECT_TRUE(GridIsEmpty(read.pedigree.grid)) << c.name;
  }
  // Five generations and ten in one generation are within the limits.
  EXPECT_TRUE(ReadPedText(Chain(4)).ok) << ReadPedText(Chain(4)).message;
}

// The structure PED carries: who stands where, sex, phenotype, marriage.
void ExpectSameStructure(const PedigreeGrid& actual, const PedigreeGrid& expected, const std::string& what) {
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& a = actual.At(g, s);
      const Person& e = expected.At(g, s);
      ASSERT_EQ(a.present, e.present) << what << " at " << g << "." << s;
      if (!a.present) continue;
      EXPECT_EQ(a.sex, e.sex) << what << " at " << g << "." << s;
      EXPECT_EQ(a.phenotype, e.phenotype) << what << " at " << g << "." << s;
      EXPECT_EQ(a.external, e.external) << what << " at " << g << "." << s;
      EXPECT_EQ(a.childCount, e.childCount) << what << " at " << g << "." << s;
      if (!a.external) {
        EXPECT_EQ(a.married, e.married) << what << " at " << g << "." << s;
      }
    }
  }
}

TEST(PedRoundTrip, ExportImportExportGivesTheSameLines) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const Pedigree original = test::RandomPedigree(seed, 10 + static_cast<int>(seed % 60));
    ASSERT_TRUE(IsWellFormed(original.grid)) << seed;
    PedWriteResult first = WritePedText(original);
    ASSERT_TRUE(first.ok) << seed << ": " << first.message;
    PedReadResult read = ReadPedText(first.text);
    ASSERT_TRUE(read.ok) << seed << ": " << read.message << "\n" << first.text;
    ASSERT_TRUE(IsWellFormed(read.pedigree.grid)) << seed;
    ExpectSameStructure(read.pedigree.grid, original.grid, "seed " + std::to_string(seed));
    PedWriteResult second = WritePedText(read.pedigree);
    ASSERT_TRUE(second.ok) << seed << ": " << second.message;
    EXPECT_EQ(second.text, first.text) << seed;
  }
}

// Once read a founder couple of two persons of unknown sex with a child
// (found by the fuzzer) swapped places on every round trip; sex 0 is now no
// parent's, and a grid whose couple has an embryo is not written either.
TEST(PedRoundTrip, ParentsOfUnknownSexAreNeitherReadNorWritten) {
  EXPECT_FALSE(ReadPedText("f 1 0 0 0 0 2 1\nf 2 0 0 0 1\nf \xcd 2 1 1 1\n").ok);
  Pedigree pedigree = SmallFamily();
  pedigree.grid.At(1, 2).sex = 2;
  const PedWriteResult written = WritePedText(pedigree);
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.message.find("il faut un homme et une femme"), std::string::npos) << written.message;
}

// Identifiers are quoted in messages with nothing a terminal would act on.
TEST(PedReader, MessagesShowNoControlBytes) {
  PedReadResult read = ReadPedText("f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 \x1b[2J 1 1 1\n");
  ASSERT_FALSE(read.ok);
  EXPECT_EQ(read.message.find('\x1b'), std::string::npos) << read.message;
  EXPECT_NE(read.message.find("« ?[2J »"), std::string::npos) << read.message;
  read = ReadPedText("f 1 0 0 2 1\nf 2 0 0 1 1\nf 3 \xff\xcd\xc3\xa9 1 1 1\n");
  EXPECT_NE(read.message.find("« ??é »"), std::string::npos) << read.message;
}

TEST(PedRoundTrip, NewPedigreeAndChildlessMarriageSurvive) {
  Pedigree fresh;
  NewPedigree(fresh);
  PedWriteResult lines = WritePedText(fresh);
  ASSERT_TRUE(lines.ok);
  PedReadResult read = ReadPedText(lines.text);
  ASSERT_TRUE(read.ok) << read.message;
  ExpectSameStructure(read.pedigree.grid, fresh.grid, "new pedigree");

  Pedigree family = SmallFamily();
  family.grid.At(2, 3).married = true;  // the daughter marries, no children
  family.grid.At(1, 1).childCount = 4;
  Person husband = EmptyPerson;
  husband.present = true;
  husband.external = true;
  husband.sex = 0;
  family.grid.At(2, 4) = husband;
  ASSERT_TRUE(IsWellFormed(family.grid));
  lines = WritePedText(family);
  ASSERT_TRUE(lines.ok) << lines.message;
  read = ReadPedText(lines.text);
  ASSERT_TRUE(read.ok) << read.message;
  ExpectSameStructure(read.pedigree.grid, family.grid, "childless marriage");
}

}  // namespace
}  // namespace sylvane
