#pragma once
// The family screen's files: "Enregistre" writes the family with its model
// in the JSON family form, whole or not at all and under the directory's
// lock, as the archive is written; "Imprime" has the companion program
// write the family's report as a PDF beside it; and the copy of a family
// with unsaved changes written when the program is ended by a signal.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "family_screen/family_document.h"

namespace sylvane {

// Writes the document at document.savePath; on success the document holds
// no unsaved changes. The French reason (UTF-8) when it cannot.
std::optional<std::string> SaveFamilyDocument(FamilyDocument& document);

// NOM.sauvegarde.json beside the document's save path.
std::filesystem::path RescuePath(const FamilyDocument& document);

// Writes the document at RescuePath when it holds unsaved changes, leaving
// the document as it is; the path written, or nothing (no change, or the
// write failed).
std::optional<std::filesystem::path> WriteRescueCopy(const FamilyDocument& document);

// The companion program: `sylvane-cli` beside `selfExecutable` when it is
// there and executable, otherwise the first on `path` (a PATH value);
// nothing when there is none.
std::optional<std::filesystem::path> FindCompanion(const std::filesystem::path& selfExecutable,
                                                   const std::string& path);

// The companion's arguments for the report of `source` (a family file) as
// `pdf`, in the document's mode, for the family `familyName` of a file of
// several (empty: none given).
std::vector<std::string> ReportArguments(const std::filesystem::path& source, const std::filesystem::path& pdf,
                                         int mode, const std::string& familyName);

struct CompanionRun {
  int exitCode = -1;     // -1: it could not be started or did not end normally
  std::string errorText;  // what it wrote on its standard error (at most 64 KB)
};

// Runs `program` with `arguments` (no shell), its standard error kept, and
// waits for it to end.
CompanionRun RunProgramFile(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace sylvane
