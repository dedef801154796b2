// export and report on the figure side: saved shares only under a mode the
// user names, a figure with no compatible mode, the reasons a write fails,
// and outputs reached through symbolic links.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>

#include "cli/cli_fixture.h"
#include "cli/figure_choice.h"
#include "figure/file_checks.h"
#include "figure/font_state.h"

namespace sylvane::testing {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so the bytes of a PNG or PDF come through unchanged. A file that
// can't be opened gives an empty string, so a missing output shows up in the caller as a failed
// search.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Adds two entries behind the two that CliTest puts in the archive: entry 3 with saved counters
// and entry 4 that no mode explains. Entries 1 and 2 stay as the base class made them.
class FigureCommandsTest : public CliTest {
 protected:
  // The base class goes first, because it makes the archive these entries are written into. A
  // failed ASSERT here keeps the test body from running on an incomplete archive.
  void SetUp() override {
    CliTest::SetUp();
    // Entry 3: the counters of a run under AR, 10 trees: the founder's
    // husband, a normal man, heterozygous in half of them, which no run
    // under an X-linked mode can give (a/Y would make him affected).
    Pedigree saved = FamilyDu();
    saved.SetName("Sauvée");
    // The three counts of a person add up to the number of trees: 4 + 6 + 0 = 10 here and 5 + 5 +
    // 0 = 10 for the husband. The first test finds them again as 6/10 = a/N 0.6000 and 5/10 = a/Y
    // 0,5000.
    saved.grid.At(1, 1).genotypeCount = {4, 6, 0};
    saved.grid.At(1, 2).genotypeCount = {5, 5, 0};
    ASSERT_EQ(WriteEntry(dir_.path(), 3, saved).outcome, WriteOutcome::Written);
    // Entry 4: an affected daughter of two normal founders who carry
    // nothing: no mode fits.
    PedigreeBuilder builder(External(1, 0, 0), External(0, 0, 0));
    builder.AddChild(0, Member(1, 1));
    Pedigree none = builder.pedigree();
    none.SetName("Aucun");
    ASSERT_EQ(WriteEntry(dir_.path(), 4, none).outcome, WriteOutcome::Written);
  }
  // Gives a path in the test's own directory, as text for the command line. The name may contain
  // slashes, and nothing is created for it.
  std::string In(const std::string& name) const { return (dir_.path() / name).string(); }
};

TEST_F(FigureCommandsTest, SavedSharesOnlyUnderANamedModeTheyFit) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string inErr;
  };
  // The first two rows are wrong command lines: no --mode at all, or "suggest", which names no
  // mode. The other three are well formed but ask for something the entry can't give, so they end
  // with kExitBadFile: counters that don't fit an X-linked mode, and entry 2, which has no
  // counters.
  const std::vector<Case> cases = {
      {{"export", "3", In("s.svg"), "--probabilities", "saved"}, kExitUsage, "--mode"},
      {{"export", "3", In("s.svg"), "--probabilities", "saved", "--mode", "suggest"}, kExitUsage, "--mode"},
      {{"export", "3", In("s.svg"), "--probabilities", "saved", "--mode", "xlr"}, kExitBadFile, "I-2 : a/Y 0,5000"},
      {{"export", "3", In("s.svg"), "--probabilities", "saved", "--mode", "xld"}, kExitBadFile, "lié au sexe dominant"},
      {{"export", "2", In("s.svg"), "--probabilities", "saved", "--mode", "ar"}, kExitBadFile,
       "pas de compteurs enregistrés"},
  };
  for (const Case& c : cases) {
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << c.args[1] << " " << c.args.back() << ": " << result.err;
    EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
    // All the cases share one output name, so a refusal that left a file behind would also fail
    // the cases after it. The accepted export below therefore starts with no file there.
    EXPECT_FALSE(fs::exists(In("s.svg")));
  }
  const CliResult ok = Run({"export", "3", In("s.svg"), "--probabilities", "saved", "--mode", "ar"});
  ASSERT_EQ(ok.code, kExitDone) << ok.err;
  const std::string svg = Slurp(In("s.svg"));
  EXPECT_NE(svg.find("parts de la simulation enregistrée, 10 arbres"), std::string::npos) << svg;
  // The figure writes its shares with a decimal point, while the error message above has a comma
  // in 0,5000.
  EXPECT_NE(svg.find(">a/N 0.6000<"), std::string::npos);
}

TEST_F(FigureCommandsTest, NoCompatibleModeNamesNone) {
  // Having no compatible mode is a result and not an error: the figure is still drawn and the exit
  // code is kExitDone.
  ASSERT_EQ(Run({"export", "4", In("a.svg")}).code, kExitDone);
  const std::string svg = Slurp(In("a.svg"));
  EXPECT_NE(svg.find("aucun mode compatible"), std::string::npos) << svg;
  // The recessive mode must not slip in as a fallback title when nothing fits.
  EXPECT_EQ(svg.find("autosomal récessif"), std::string::npos);
  // A mode asked for by name is named, impossible as it is.
  ASSERT_EQ(Run({"export", "4", In("a.svg"), "--mode", "ad"}).code, kExitDone);
  EXPECT_NE(Slurp(In("a.svg")).find("autosomal dominant"), std::string::npos);
}

TEST_F(FigureCommandsTest, WriteFailuresSayWhy) {
  fs::create_directory(In("folder"));
  // The temporary stream is destroyed at the end of this statement, so "old" is on file before the
  // next line takes the write permission away.
  std::ofstream(In("locked.svg")) << "old";
  fs::permissions(In("locked.svg"), fs::perms::owner_read);
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"export", "1", In("no/such/du.svg")}, "n'existe pas"},
      {{"report", "1", In("no/such/du.pdf")}, "n'existe pas"},
      {{"export", "1", In("locked.svg")}, "protégé en écriture"},
  };
  for (const Case& c : cases) {
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.code, kExitBadFile) << c.args[2];
    // Each message has two parts, the common opening and the reason for this failure, and both are
    // looked for.
    EXPECT_NE(result.err.find("impossible d'écrire le fichier : "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
  }
  // The refused export must leave the earlier content whole, neither emptied nor half written.
  EXPECT_EQ(Slurp(In("locked.svg")), "old");
  // The folder has the ending of a figure, so the output format is clear and the refusal is about
  // the folder itself.
  fs::create_directory(In("folder.svg"));
  const CliResult folder = Run({"export", "1", In("folder.svg")});
  EXPECT_EQ(folder.code, kExitBadFile);
  EXPECT_NE(folder.err.find("c'est un dossier"), std::string::npos) << folder.err;
  // Nothing left behind by a failed write.
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().string().find(".XXXX"), std::string::npos);
    // Searching backwards from position 0 can only match at the start, so this finds names that
    // begin with "locked.svg." but not locked.svg itself.
    EXPECT_EQ(entry.path().filename().string().rfind("locked.svg.", 0), std::string::npos) << entry.path();
  }
}

// The text depends only on the error number passed in, so a full disk or a read-only file system
// can be covered without having one. No archive is needed either.
TEST(WriteFailureReason, FromTheSystemsError) {
  // A used-up quota (EDQUOT) and a full disk (ENOSPC) are different errors for the system but
  // share one text for the user.
  const std::pair<int, const char*> cases[] = {
      {ENOSPC, "le disque est plein"},
      {EDQUOT, "le disque est plein"},
      {EROFS, "le disque est en lecture seule"},
      {EACCES, "accès refusé : le dossier ou le fichier est protégé en écriture"},
      {EISDIR, "c'est un dossier"},
      {ENOENT, "le dossier n'existe pas"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(WriteFailureReason(error), text) << error;
}

// A symbolic link as the output is written through: the file it leads to
// gets the figure and the link stays a link, also for a link to a file not
// yet there and for a link to a link.
TEST_F(FigureCommandsTest, SymbolicLinksAreWrittenThrough) {
  fs::create_directory(In("shared"));
  std::ofstream(In("shared/du.svg")) << "old";
  // Link targets are relative to the folder that holds the link, not to the working directory. The
  // chain is link2.svg to link.svg to shared/du.svg, and dangling.pdf leads to a file that is made
  // only by the report below.
  fs::create_symlink("shared/du.svg", In("link.svg"));
  fs::create_symlink("link.svg", In("link2.svg"));
  fs::create_symlink("shared/new.pdf", In("dangling.pdf"));
  ASSERT_EQ(Run({"export", "1", In("link2.svg")}).code, kExitDone);
  // is_symlink looks at the link itself without following it. If the output were renamed over the
  // link, a regular file would stand here and this would fail.
  EXPECT_TRUE(fs::is_symlink(In("link.svg")));
  EXPECT_TRUE(fs::is_symlink(In("link2.svg")));
  // The old content "old" is not well-formed XML, so this holds only if the new figure reached the
  // end of the chain.
  EXPECT_TRUE(test::WellFormedXml(Slurp(In("shared/du.svg"))));
  ASSERT_EQ(Run({"report", "1", In("dangling.pdf")}).code, kExitDone);
  EXPECT_TRUE(fs::is_symlink(In("dangling.pdf")));
  EXPECT_EQ(Slurp(In("shared/new.pdf")).rfind("%PDF-", 0), 0u);
}

// A family of a family file drawn and reported like an entry.
TEST_F(FigureCommandsTest, FamiliesOfAFile) {
  // The columns are family, person, father, mother, sex and status, with 0 for unknown. In "roux",
  // x and y are children of the siblings a and b, so the parents of c1 and c2 are first cousins.
  // In "bad", r has a father but no mother.
  std::ofstream(In("f.ped")) << "# two families\n"
                                "roux gp 0 0 1 1\nroux gm 0 0 2 1\nroux a gp gm 1 1\nroux aw 0 0 2 1\n"
                                "roux b gp gm 2 1\nroux bh 0 0 1 1\nroux x a aw 1 1\nroux y bh b 2 1\n"
                                "roux c1 x y 2 2\nroux c2 x y 1 0\n"
                                "autre p 0 0 1 1\nautre m 0 0 2 1\nautre k p m 1 2\n"
                                "bad q 0 0 1 1\nbad r q 0 2 1\n";
  const CliResult svg = Run({"export", In("f.ped"), In("roux.svg"), "--family", "roux"});
  ASSERT_EQ(svg.code, kExitDone) << svg.err;
  const std::string text = Slurp(In("roux.svg"));
  EXPECT_TRUE(test::WellFormedXml(text));
  // c1 is affected and her parents x and y are not, so under the recessive mode both are certain
  // carriers: a/N 1.0000. The couple is marked as related because they are cousins.
  for (const char* piece : {">roux<", ">IV-1<", ">c1<", "autosomal récessif — probabilités exactes", ">a/N 1.0000<",
                            "couple apparenté"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  }
  ASSERT_EQ(Run({"export", In("f.ped"), In("autre.png"), "--family", "autre", "--dpi", "72"}).code, kExitDone);
  EXPECT_GT(test::SizeOfPng(Slurp(In("autre.png"))).width, 0);
  // The frequency is typed with a point and printed in the report with a comma: 0.02 becomes "q =
  // 0,02".
  const CliResult report = Run({"report", In("f.ped"), In("roux.pdf"), "--family", "roux", "--allele-frequency", "0.02"});
  ASSERT_EQ(report.code, kExitDone) << report.err;
  const std::string pdf = test::PdfText(Slurp(In("roux.pdf")));
  for (const char* piece : {"Famille : roux", "q = 0,02", "IV-1 c1", "page 1 sur"}) {
    EXPECT_NE(pdf.find(piece), std::string::npos) << piece << "\n" << pdf;
  }

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string inErr;
  };
  // A missing --family, or one given with an archive entry, is a usage error, as is an option
  // value or format that doesn't suit a family. A family that isn't in the file, or can't be used
  // as it is written there, is kExitBadFile.
  const std::vector<Case> cases = {
      {{"export", In("f.ped"), In("x.svg")}, kExitUsage, "choisissez-en une avec --family"},
      {{"export", In("f.ped"), In("x.svg"), "--family", "nobody"}, kExitBadFile, "nobody"},
      {{"export", In("f.ped"), In("x.svg"), "--family", "bad"}, kExitBadFile, "bad"},
      {{"export", In("f.ped"), In("x.json"), "--family", "roux"}, kExitUsage, "figure"},
      {{"export", In("f.ped"), In("x.svg"), "--family", "roux", "--probabilities", "saved", "--mode", "ar"}, kExitUsage,
       "saved"},
      {{"export", In("f.ped"), In("x.svg"), "--family", "roux", "--allele-frequency", "2"}, kExitUsage, "2"},
      {{"export", "1", In("x.svg"), "--family", "roux"}, kExitUsage, "fichier de familles"},
      {{"report", "1", In("x.pdf"), "--family", "roux"}, kExitUsage, "fichier de familles"},
      {{"report", In("f.ped"), In("x.pdf")}, kExitUsage, "--family ID pour choisir"},
  };
  for (const Case& c : cases) {
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << c.args[1] << " " << c.args[2] << ": " << result.err;
    EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
    // No refused command may leave an output, whichever of the three formats it named.
    EXPECT_FALSE(fs::exists(In("x.svg")) || fs::exists(In("x.pdf")) || fs::exists(In("x.json")));
  }
}

// A family file whose model defines some modes only: its report details
// those modes, and a figure or report under one of them is drawn; a mode
// the model does not define is refused naming it.
TEST_F(FigureCommandsTest, AFamilyOfSomeModesOnly) {
  std::ofstream(In("ad.json"))
      << R"({"format": "sylvane-family", "version": 1, "family": "D", "model": {"penetrance": {"ad": )"
         R"({"1": [0, 0.8, 1]}}}, "persons": [{"id": "p", "sex": "male", "phenotype": "affected"}, )"
         R"({"id": "m", "sex": "female", "phenotype": "normal"}, )"
         R"({"id": "c", "sex": "female", "father": "p", "mother": "m"}]})";
  const CliResult report = Run({"report", In("ad.json"), In("ad.pdf")});
  ASSERT_EQ(report.code, kExitDone) << report.err;
  const std::string pdf = test::PdfText(Slurp(In("ad.pdf")));
  EXPECT_NE(pdf.find("autosomal dominant"), std::string::npos) << pdf;
  EXPECT_EQ(pdf.find("autosomal récessif"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("des modes calculés"), std::string::npos) << pdf;
  for (const std::string& file : {In("ad.svg"), In("ad2.pdf")}) {
    const bool figure = file.ends_with(".svg");
    for (const char* mode : {"ad", "suggest"}) {
      const CliResult done = Run({figure ? "export" : "report", In("ad.json"), file, "--mode", mode});
      EXPECT_EQ(done.code, kExitDone) << file << " " << mode << ": " << done.err;
    }
    const CliResult refused = Run({figure ? "export" : "report", In("ad.json"), In("x.pdf"), "--mode", "ar"});
    EXPECT_EQ(refused.code, kExitBadFile) << refused.err;
    EXPECT_NE(refused.err.find("pas de pénétrance pour le mode autosomal récessif"), std::string::npos) << refused.err;
  }
  EXPECT_NE(Slurp(In("ad.svg")).find("autosomal dominant"), std::string::npos);
}

// Names from a file that are no UTF-8 never reach the terminal raw.
TEST_F(FigureCommandsTest, FamilyNamesOfNoUtf8AreShownEscaped) {
  std::ofstream(In("latin.ped")) << "caf\xe9 p 0 0 1 1\ncaf\xe9 m 0 0 2 1\nb\x1b[2J q 0 0 1 1\n";
  const CliResult result = Run({"export", In("latin.ped"), In("x.svg")});
  EXPECT_EQ(result.code, kExitUsage) << result.err;
  EXPECT_NE(result.err.find("2 familles (« caf? », « b?[2J »)"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\xe9'), std::string::npos);
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
}

// The widths and heights of a PDF's pages, from their media boxes.
std::vector<std::pair<double, double>> PdfPageSizes(const std::string& pdf) {
  std::vector<std::pair<double, double>> sizes;
  const std::string key = "/MediaBox [";
  for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
    std::istringstream in(pdf.substr(at + key.size(), 80));
    double x0, y0, x1, y1;
    if (in >> x0 >> y0 >> x1 >> y1) sizes.emplace_back(x1 - x0, y1 - y0);
  }
  return sizes;
}

// A family of any size exports: a PNG too large is refused naming its size
// and what to do instead, --page fits it to a page (a PDF over as many as
// it takes), and no PDF page is larger than readers accept.
TEST_F(FigureCommandsTest, ExportsOfAnySize) {
  {
    std::ofstream wide(In("wide.ped"));
    wide << "w p 0 0 1 1\nw m 0 0 2 1\n";
    for (int i = 0; i < 3000; ++i) wide << "w c" << i << " p m " << 1 + i % 2 << " 0\n";
  }
  const CliResult refused = Run({"export", In("wide.ped"), In("wide.png")});
  EXPECT_EQ(refused.code, kExitBadFile);
  for (const char* piece : {"pixels", "mégapixels", "100 mégapixels", "--dpi", "--page"}) {
    EXPECT_NE(refused.err.find(piece), std::string::npos) << piece << ": " << refused.err;
  }
  EXPECT_FALSE(fs::exists(In("wide.png")));

  const CliResult png = Run({"export", In("wide.ped"), In("wide.png"), "--page", "A4", "--dpi", "72"});
  ASSERT_EQ(png.code, kExitDone) << png.err;
  const auto size = test::SizeOfPng(Slurp(In("wide.png")));
  EXPECT_EQ(size.width, 842);  // A4 turned landscape, at 72 dpi
  EXPECT_EQ(size.height, 596);

  const CliResult tiled = Run({"export", In("wide.ped"), In("wide.pdf"), "--page", "a3"});
  ASSERT_EQ(tiled.code, kExitDone) << tiled.err;
  const auto pages = PdfPageSizes(Slurp(In("wide.pdf")));
  EXPECT_GT(pages.size(), 10u);
  for (const auto& [w, h] : pages) {
    EXPECT_NEAR(w, 1190.55, 0.01);
    EXPECT_NEAR(h, 841.89, 0.01);
  }
  EXPECT_NE(test::PdfText(Slurp(In("wide.pdf"))).find("Partie 2 sur " + std::to_string(pages.size())), std::string::npos);

  // 3,000 children side by side are wider than a PDF page may be.
  ASSERT_EQ(Run({"export", In("wide.ped"), In("whole.pdf")}).code, kExitDone);
  const auto whole = PdfPageSizes(Slurp(In("whole.pdf")));
  EXPECT_GT(whole.size(), 1u);
  for (const auto& [w, h] : whole) EXPECT_TRUE(w <= 14400 && h <= 14400) << w << " x " << h;

  for (const std::vector<std::string>& args : {std::vector<std::string>{"export", In("wide.ped"), In("x.pdf"), "--page", "A5"},
                                               std::vector<std::string>{"export", "1", In("x.json"), "--page", "A4"}}) {
    const CliResult bad = Run(args);
    EXPECT_EQ(bad.code, kExitUsage) << bad.err;
    EXPECT_NE(bad.err.find("--page"), std::string::npos) << bad.err;
  }
}

TEST_F(FigureCommandsTest, HelpGivesTheRangeOfDpi) {
  const CliResult help = RunCliWith({"export", "--help"});
  EXPECT_EQ(help.code, kExitDone);
  EXPECT_NE(help.out.find("de 10 à 1200"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--page"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("A4, A3 ou letter"), std::string::npos) << help.out;
  // The arguments named as report names them.
  EXPECT_NE(help.out.find("Utilisation: sylvane-cli export [OPTIONS] FICHIER|ENTRÉE FILE"), std::string::npos)
      << help.out;
}

}  // namespace
}  // namespace sylvane::testing
