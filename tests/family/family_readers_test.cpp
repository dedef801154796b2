// The PED and tab-separated forms of families: what they read and what
// they refuse, with the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/family_file.h"
#include "family/family_json.h"

namespace sylvane::family {
namespace {

// Hands back a reference into f.persons, so the family must outlive it. An id that is absent
// records a non-fatal failure and yields the first person, so the test runs on and reports its
// other checks; that fallback needs a family of at least one person, which the tests establish
// before calling.
const FamilyPerson& Named(const Family& f, const std::string& id) {
  for (const FamilyPerson& p : f.persons) {
    if (p.id == id) return p;
  }
  ADD_FAILURE() << "no " << id;
  return f.persons.front();
}

// Turns an index into persons (father, mother or partner) back into an id, so that failures print
// names and not positions. Only kNoParent is caught, as "-"; any other value must be a valid
// index.
std::string IdOf(const Family& f, std::int32_t i) { return i == kNoParent ? "-" : f.persons[static_cast<std::size_t>(i)].id; }

TEST(PedFamilies, ReadsSeveralFamiliesWithCommentsClassesAndLoops) {
  // The lines of "dom" stand among those of "cousins", and fields are split by single tabs or by
  // runs of blanks. The loop: "a" and "b" are sibs, "ca" is the child of "a", "cb" of "b", so "x"
  // is born to first cousins.
  const std::string text =
      "\xEF\xBB\xBF# two families, lines of the first apart\n"
      "cousins  gp  0 0 1 1\n"
      "cousins\tgm\t0\t0\t2\t0\n"
      "\n"
      "dom I-1 0 0 1 2 2\n"
      "cousins  a  gp gm 1 1\n"
      "cousins  b  gp gm 2 -9\n"
      "cousins  wa 0  0  2 1\n"
      "cousins  hb 0  0  1 1\n"
      "cousins  ca a  wa 1 1\n"
      "cousins  cb hb b  2 1\n"
      "cousins  x  ca cb 0 2\r\n"
      "dom I-2 0 0 2 1 1\n"
      "dom II-1 I-1 I-2 1 1 2\n";
  const FamilyFileRead read = ReadPedFamilies(text);
  // Errors have two levels: read.ok() speaks for the whole file, families[i].ok() for one family.
  // The first must hold before a family is looked up, the second before its persons are used.
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.families.size(), 2u);
  const Family& cousins = read.families[0].family;
  ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
  EXPECT_EQ(cousins.name, "cousins");
  ASSERT_EQ(cousins.size(), 9u);
  const FamilyPerson& x = Named(cousins, "x");
  EXPECT_EQ(IdOf(cousins, x.father), "ca");
  EXPECT_EQ(IdOf(cousins, x.mother), "cb");
  EXPECT_EQ(x.sex, Sex::Unknown);
  EXPECT_EQ(x.phenotype, Phenotype::Affected);
  EXPECT_EQ(x.line, 12);
  // Two spellings of an unknown phenotype: "0" for gm and "-9" for b.
  EXPECT_EQ(Named(cousins, "gm").phenotype, Phenotype::Unknown);
  EXPECT_EQ(Named(cousins, "b").phenotype, Phenotype::Unknown);

  const Family& dom = read.families[1].family;
  ASSERT_TRUE(read.families[1].ok()) << read.families[1].error;
  ASSERT_EQ(dom.size(), 3u);
  EXPECT_EQ(Named(dom, "I-1").liabilityClass, 2);
  EXPECT_EQ(Named(dom, "I-2").liabilityClass, 1);
  EXPECT_EQ(Named(dom, "II-1").liabilityClass, 2);
}

// Marker genotypes come in pairs of alleles after the sixth column: a line
// of an odd number of columns carries the liability class in its seventh,
// one of an even number has none, whatever the markers hold (alleles "0 0"
// unknown, "2 2", letters). A marker allele is never taken for a class.
TEST(PedFamilies, TellsTheLiabilityClassFromMarkerColumns) {
  struct Case {
    const char* columnsAfterSixth;
    int liabilityClass;  // 0: the line is refused
  };
  const std::vector<Case> cases = {
      {"", 1},
      {"3", 3},             // 7 columns: a class
      {"2 2", 1},           // 8: one marker
      {"0 0", 1},
      {"A C", 1},
      {"4 2 2", 4},         // 9: a class and one marker
      {"2 0 0", 2},
      {"1 2 2 1", 1},       // 10: two markers
      {"7 A C 1 2", 7},     // 11: a class and two markers
      {"2 2 1 1 A C", 1},   // 12: three markers
      {"A", 0},             // 7 columns, no class in the seventh
      {"A C G", 0},         // 9: an odd count of alleles
      {"0", 0},
  };
  for (const Case& c : cases) {
    // The six fixed columns end with a blank, so the empty case leaves a trailing blank that must
    // not count as a seventh column. With "4 2 2" the line has 6 + 3 = 9 columns: odd, hence class
    // 4 and the marker 2/2.
    const std::string line = std::string("f 3 1 2 1 2 ") + c.columnsAfterSixth + "\n";
    // Both parents have 8 columns whatever the child has, so the parity has to be judged line by
    // line: a child of 7 columns must not turn the parents' first allele into a class. The child's
    // line is the third, as the refusal says.
    const FamilyFileRead read = ReadPedFamilies("f 1 0 0 1 1 2 2\nf 2 0 0 2 1 0 0\n" + line);
    // A bad class is an error of the family, not of the file, so this holds for the refused cases
    // too.
    ASSERT_TRUE(read.ok()) << c.columnsAfterSixth;
    ASSERT_EQ(read.families.size(), 1u);
    const FamilyRead& f = read.families[0];
    if (c.liabilityClass == 0) {
      EXPECT_NE(f.error.find("ligne 3 : classe de risque"), std::string::npos) << c.columnsAfterSixth << ": " << f.error;
      continue;
    }
    ASSERT_TRUE(f.ok()) << c.columnsAfterSixth << ": " << f.error;
    EXPECT_EQ(Named(f.family, "3").liabilityClass, c.liabilityClass) << c.columnsAfterSixth;
    EXPECT_EQ(Named(f.family, "1").liabilityClass, 1);
    EXPECT_EQ(Named(f.family, "2").liabilityClass, 1);
  }
}

// A line ends with LF (Unix), CRLF (Windows) or a lone CR (old Mac
// editors), in both forms; the line numbers of messages count them alike.
TEST(FamilyFiles, ReadLinesEndedByLfCrlfOrCr) {
  struct Case {
    const char* name;
    const char* end;
  };
  const std::vector<Case> cases = {{"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}};
  for (const Case& c : cases) {
    const std::string e = c.end;
    const std::string ped = "# a comment" + e + "f a 0 0 1 1" + e + e + "f b 0 0 2 1" + e + "f c a b 1 2" + e +
                            "f d a b 2 0" + e + "g x 0 0 9 1";  // the last line has no end
    const FamilyFileRead read = ReadPedFamilies(ped);
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error;
    ASSERT_EQ(read.families.size(), 2u) << c.name;
    ASSERT_TRUE(read.families[0].ok()) << c.name << ": " << read.families[0].error;
    const Family& f = read.families[0].family;
    ASSERT_EQ(f.size(), 4u) << c.name;
    EXPECT_EQ(IdOf(f, Named(f, "d").mother), "b") << c.name;
    EXPECT_EQ(Named(f, "d").phenotype, Phenotype::Unknown) << c.name;
    EXPECT_EQ(Named(f, "d").line, 6) << c.name;
    // The refusal also proves that a last line without an end is read and numbered.
    EXPECT_EQ(read.families[1].error, "ligne 7 : sexe « 9 » : 1 (homme), 2 (femme) ou 0 (inconnu) attendu") << c.name;

    const std::string tsv = "id\tfid\tmid\tsex\taff" + e + "a\t0\t0\t1\t1" + e + "b\t0\t0\t2\t1" + e +
                            "c\ta\tb\t1\t2" + e + "d\ta\tb\t7\t1" + e;
    ASSERT_TRUE(HasTsvHeader(tsv)) << c.name;
    const FamilyFileRead table = ReadTsvFamily(tsv, "t");
    ASSERT_TRUE(table.ok()) << c.name << ": " << table.error;
    EXPECT_EQ(table.families[0].error, "ligne 5 : sexe « 7 » : 1 (homme), 2 (femme) ou 0 (inconnu) attendu") << c.name;
    // Cuts off the faulty row "d" and keeps the end of row "c". The search runs from the back
    // because "d\t" also occurs in the header, in "id", "fid" and "mid".
    const FamilyFileRead sound = ReadTsvFamily(tsv.substr(0, tsv.rfind("d\t")), "t");
    ASSERT_TRUE(sound.families[0].ok()) << c.name << ": " << sound.families[0].error;
    EXPECT_EQ(sound.families[0].family.size(), 3u) << c.name;
    EXPECT_EQ(Named(sound.families[0].family, "c").phenotype, Phenotype::Affected) << c.name;
  }
}

// Read family by family, a file gives the same families as read whole, in
// the order of their first lines, whichever is asked for first.
TEST(PedFamilies, ReadsOneFamilyAtATimeAsTheWholeFile) {
  const std::string text = "b x 0 0 1 1\na p 0 0 1 1\nb y 0 0 2 1\na m 0 0 2 1\nb z x y 1 2\na c p q 1 1\n";
  const PedFamilyFile file(text);
  ASSERT_TRUE(file.ok());
  ASSERT_EQ(file.size(), 2u);
  EXPECT_EQ(file.Name(0), "b");
  EXPECT_EQ(file.Name(1), "a");
  // The second family is asked for first, and its refusal must leave the first one readable.
  const FamilyRead a = file.Read(1);
  EXPECT_EQ(a.error, "ligne 6 : la mère de « c », « q », n'est pas dans la famille");
  const FamilyRead b = file.Read(0);
  ASSERT_TRUE(b.ok()) << b.error;
  ASSERT_EQ(b.family.size(), 3u);
  EXPECT_EQ(b.family.persons[2].id, "z");
  EXPECT_EQ(b.family.persons[2].line, 5);
  EXPECT_EQ(IdOf(b.family, b.family.persons[2].father), "x");
  const FamilyFileRead whole = ReadPedFamilies(text);
  ASSERT_EQ(whole.families.size(), 2u);
  EXPECT_EQ(whole.families[0].family.name, "b");
  EXPECT_EQ(whole.families[1].error, a.error);
}

// The pedigree export writes a childless couple's spouse on the line after
// its partner, with no link; it is that person's partner.
TEST(PedFamilies, ASpouseWithoutChildrenFollowsItsPartner) {
  const FamilyFileRead read = ReadPedFamilies(
      "f 1.1 0 0 2 1\nf 1.2 0 0 1 1\nf 2.1 1.2 1.1 2 1\nf 2.2 0 0 1 0\nf 2.3 1.2 1.1 1 1\n");
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
  const Family& f = read.families[0].family;
  // 2.2 has no parents and is nobody's parent, so only its place after 2.1 ties it to the family.
  // The link is set on both persons.
  EXPECT_EQ(IdOf(f, Named(f, "2.2").partner), "2.1");
  EXPECT_EQ(IdOf(f, Named(f, "2.1").partner), "2.2");
  // Not after a person of the family, it belongs to nobody.
  const FamilyFileRead alone = ReadPedFamilies("f 1.1 0 0 2 1\nf 1.2 0 0 1 1\nf 2.1 1.2 1.1 2 1\nf 1.3 0 0 1 0\nf 9 0 0 1 0\n");
  ASSERT_TRUE(alone.ok());
  ASSERT_TRUE(alone.families[0].ok()) << alone.families[0].error;
  const Family& apart = alone.families[0].family;
  EXPECT_EQ(IdOf(apart, Named(apart, "1.3").partner), "2.1");
  // The line before 9 is that of 1.3, itself tied only by its place, and 2.1 already has a
  // partner. kNoParent also stands for the absence of a partner.
  EXPECT_EQ(Named(apart, "9").partner, kNoParent);
}

TEST(PedFamilies, RefusesAFamilyNamingTheLineAndReadsTheOthers) {
  struct Case {
    const char* name;
    std::string lines;  // of family "f", after a sound family "ok" on lines 1-3
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"five columns", "f 1 0 0 1\n", "ligne 4 : ligne mal formée : six colonnes attendues"},
      {"sex", "f 1 0 0 3 1\n", "ligne 4 : sexe « 3 »"},
      {"affection", "f 1 0 0 1 x\n", "ligne 4 : atteinte « x »"},
      {"class", "f 1 0 0 1 1 0\n", "ligne 4 : classe de risque « 0 »"},
      {"person 0", "f 0 0 0 1 1\n", "ligne 4 : une personne ne peut pas s'appeler 0"},
      {"unknown father", "f m 0 0 2 1\nf c p m 1 1\n", "ligne 5 : le père de « c », « p », n'est pas dans la famille"},
      {"one parent", "f m 0 0 2 1\nf c 0 m 1 1\n", "ligne 5 : il manque le père de « c »"},
      {"father of unknown sex", "f p 0 0 0 1\nf m 0 0 2 1\nf c p m 1 1\n",
       "ligne 4 : « p », père de « c » (ligne 6), est de sexe inconnu"},
      {"mother a man", "f p 0 0 1 1\nf m 0 0 1 1\nf c p m 1 1\n", "ligne 5 : « m », mère de « c » (ligne 6), est un homme"},
      {"duplicate", "f p 0 0 1 1\nf m 0 0 2 1\nf p 0 0 1 1\n", "ligne 6 : l'identifiant « p » est déjà celui de la ligne 4"},
      {"own ancestor", "f p c m 1 1\nf m 0 0 2 1\nf c p m 1 1\n", "propre ancêtre"},
  };
  const std::string sound = "ok a 0 0 1 1\nok b 0 0 2 1\nok c a b 1 2\n";
  for (const Case& c : cases) {
    const FamilyFileRead read = ReadPedFamilies(sound + c.lines);
    // Even a line of five columns leaves the file readable: the error goes to the family named in
    // its first column.
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error;
    ASSERT_EQ(read.families.size(), 2u) << c.name;
    EXPECT_TRUE(read.families[0].ok()) << c.name << ": " << read.families[0].error;
    // A search for a fragment, since some of the expected texts are only the start or the middle
    // of the message.
    EXPECT_NE(read.families[1].error.find(c.expected), std::string::npos) << c.name << ": " << read.families[1].error;
  }
}

TEST(PedFamilies, RefusesWhatNoFileHolds) {
  EXPECT_EQ(ReadPedFamilies("# nothing\n\n").error, "le fichier ne décrit aucune personne");
  const std::string longId(kLongestIdentifier + 1, 'x');
  EXPECT_EQ(ReadPedFamilies("f a 0 0 1 1\nf " + longId + " 0 0 1 1\n").error,
            "ligne 2 : champ de plus de 256 octets");
}

TEST(TsvFamily, ReadsTheHeaderFormWithNaQuotesAndBlanks) {
  // Fields are split at tabs only, so "Jean Dupont" stays one identifier. NA, an empty field and 0
  // all mean no parent, quotes are dropped from header and cells alike, and the unknown column
  // "note" is passed over.
  const std::string text =
      "\"id\"\t\"fid\"\t\"mid\"\t\"sex\"\t\"aff\"\t\"note\"\n"
      "Jean Dupont\tNA\tNA\t1\t1\tgrand-père\n"
      "Marie\t\t0\t2\tNA\t\n"
      "\"Paul Dupont\"\tJean Dupont\tMarie\t1\t2\tx\r\n";
  ASSERT_TRUE(HasTsvHeader(text));
  const FamilyFileRead read = ReadTsvFamily(text, "dupont");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_EQ(read.families.size(), 1u);
  ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
  const Family& f = read.families[0].family;
  EXPECT_EQ(f.name, "dupont");
  const FamilyPerson& paul = Named(f, "Paul Dupont");
  EXPECT_EQ(IdOf(f, paul.father), "Jean Dupont");
  EXPECT_EQ(IdOf(f, paul.mother), "Marie");
  EXPECT_EQ(paul.phenotype, Phenotype::Affected);
  EXPECT_EQ(paul.line, 4);
  EXPECT_EQ(Named(f, "Marie").phenotype, Phenotype::Unknown);
}

TEST(TsvFamily, TakesColumnsInAnyOrderAndRowNames) {
  // R's row names: one field more on each row than the header names.
  const std::string text = "sex\tmomid\tdadid\tid\n1\t1\t0\t0\tp\n2\t2\t0\t0\tm\n3\t0\tm\tp\tc\n";
  // "momid" and "dadid" are accepted for the parents' columns, the mother's here before the
  // father's.
  ASSERT_TRUE(HasTsvHeader(text));
  const FamilyFileRead read = ReadTsvFamily(text, "r");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
  const Family& f = read.families[0].family;
  // The last row has five fields for four names, so its leading 3 is the row name and the rest
  // reads sex 0, mother "m", father "p", id "c". Without that shift "m" would be taken for the
  // father and "p" for the id.
  EXPECT_EQ(IdOf(f, Named(f, "c").father), "p");
  EXPECT_EQ(Named(f, "c").phenotype, Phenotype::Unknown);  // no aff column
}

// Twins and adoption in the optional columns: groups by name, in the
// order met, kept through the JSON form; a value out of the form refused
// with its line.
TEST(TsvFamily, TwinAndAdoptionColumnsAreReadAndKeptThroughJson) {
  const std::string text =
      "id\tfid\tmid\tsex\taff\tmztwin\tdztwin\tadopted\n"
      "p\t0\t0\t1\t1\t\t\t\n"
      "m\t0\t0\t2\t1\tNA\tNA\tNA\n"
      "a\tp\tm\t1\t2\tA\t\t\n"
      "b\tp\tm\t2\t1\t\tB\t\n"
      "c\tp\tm\t1\t1\tA\t\t\n"
      "d\tp\tm\t1\t1\t\tB\tout\n"
      "e\tp\tm\t1\t1\t\tB\tout\n"
      "f\tp\tm\t2\t0\t\t\tin\n";
  const FamilyFileRead read = ReadTsvFamily(text, "t");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_TRUE(read.families[0].ok()) << read.families[0].error;
  const Family& f = read.families[0].family;
  ASSERT_EQ(f.twins.size(), 2u);
  // Members are indices into persons, from 0: "a" and "c" are 2 and 4. The outer parentheses keep
  // the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(f.twins[0], (TwinGroup{{2, 4}, Zygosity::Monozygotic}));
  EXPECT_EQ(f.twins[1], (TwinGroup{{3, 5, 6}, Zygosity::Dizygotic}));
  EXPECT_EQ(Named(f, "d").adopted, Adoption::Out);
  EXPECT_EQ(Named(f, "f").adopted, Adoption::In);
  EXPECT_EQ(Named(f, "a").adopted, Adoption::None);
  // Written out and read back, the family must keep its persons in order, since twin groups refer
  // to them by index and the loop below compares position by position.
  const FamilyFileRead back = ReadFamilyJson(FamilyJsonText(f, Model{}));
  ASSERT_TRUE(back.ok() && back.families[0].ok()) << back.error << back.families[0].error;
  EXPECT_EQ(back.families[0].family.twins, f.twins);
  for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(back.families[0].family.persons[i].adopted, f.persons[i].adopted);

  std::string bad = text;
  bad.replace(bad.find("in\n"), 2, "yes");
  EXPECT_EQ(ReadTsvFamily(bad, "t").families[0].error,
            "ligne 9 : adoption « yes » : in (adopté dans la famille), out (adopté hors d'elle) ou rien attendu");
  std::string mixedSexes = text;
  // Moves "b", a woman, from the dizygotic group B to the monozygotic group A of "a", a man. Both
  // strings are 12 characters long, so the last, empty column stays in place. The error concerns
  // two rows, so it gives each one's line and starts with none.
  mixedSexes.replace(mixedSexes.find("b\tp\tm\t2\t1\t\tB"), 12, "b\tp\tm\t2\t1\tA\t");
  EXPECT_EQ(ReadTsvFamily(mixedSexes, "t").families[0].error,
            "les vrais jumeaux « a » (ligne 4) et « b » (ligne 5) doivent être du même sexe");
}

TEST(TsvFamily, HeaderDecidesTheForm) {
  EXPECT_FALSE(HasTsvHeader("f 1 0 0 1 1\n"));
  EXPECT_FALSE(HasTsvHeader("id fid mid sex\n"));  // blanks, not tabs
  // Comments and blank lines may come before the header, and its names are matched whatever their
  // case.
  EXPECT_TRUE(HasTsvHeader("# comment\n\nID\tFID\tMID\tSEX\n"));
  const FamilyFileRead bad = ReadTsvFamily("id\tfid\tmid\tsex\np\t0\t0\t1\nc\tp\tm\t7\n", "t");
  ASSERT_TRUE(bad.ok());
  EXPECT_EQ(bad.families[0].error, "ligne 3 : sexe « 7 » : 1 (homme), 2 (femme) ou 0 (inconnu) attendu");
  const FamilyFileRead missing = ReadTsvFamily("id\tfid\tmid\tsex\np\t0\t0\t1\nc\tp\tm\t1\n", "t");
  EXPECT_EQ(missing.families[0].error, "ligne 3 : la mère de « c », « m », n'est pas dans la famille");
  // Without the parents' columns no row can be read, so the file itself is refused, unlike the two
  // tables above, where the error is the family's.
  EXPECT_EQ(ReadTsvFamily("id\tsex\n", "t").error, "ligne 1 : en-tête attendu : id, fid, mid, sex et aff séparés par "
                                                    "des tabulations");
}

}  // namespace
}  // namespace sylvane::family
