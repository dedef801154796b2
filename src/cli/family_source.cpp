#include "cli/family_source.h"

#include <filesystem>

#include "cli/figure_choice.h"
#include "cli/output.h"
#include "exchange/pedigree_json.h"
#include "family/check.h"
#include "family/family_file.h"
#include "family/family_json.h"
#include "family/grid_family.h"
#include "family/person_text.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

SourcedFamily FromGrid(const PedigreeGrid& grid, const std::string& name) {
  family::GridFamily converted = family::FamilyFromGrid(grid, name);
  SourcedFamily sourced;
  sourced.fromGrid = true;
  sourced.error = std::move(converted.error);
  sourced.family = std::move(converted.family);
  sourced.model = std::move(converted.model);
  sourced.places = std::move(converted.places);
  if (sourced.ok()) {
    if (auto fault = family::CheckFamily(sourced.family)) sourced.error = *fault;
  }
  return sourced;
}

std::vector<SourcedFamily> FromFileRead(family::FamilyFileRead read) {
  std::vector<SourcedFamily> families;
  for (family::FamilyRead& f : read.families) {
    SourcedFamily sourced;
    sourced.family = std::move(f.family);
    sourced.error = std::move(f.error);
    if (f.model) sourced.model = *f.model;
    families.push_back(std::move(sourced));
  }
  return families;
}

// The families of a file, or the refusal of the whole file.
std::optional<std::string> ReadFile(const std::string& path, std::vector<SourcedFamily>& families) {
  std::string text;
  if (auto error =
          ReadWholeFile(path, kLargestFamilyFile, "fichier trop grand pour une famille (plus de 64 Mo)", text)) {
    return error;
  }
  const std::string ext = LowerExtension(path);
  if (ext == "json") {
    if (family::JsonFormatOf(text) == kPedigreeFormat) {
      PedigreeJsonRead read = ReadPedigreeJson(text);
      if (!read.pedigree) return read.error;
      families.push_back(FromGrid(read.pedigree->grid, ShownName(read.pedigree->Name())));
      return std::nullopt;
    }
    family::FamilyFileRead read = family::ReadFamilyJson(text);
    if (!read.ok()) return read.error;
    families = FromFileRead(std::move(read));
    // A family form without "family" is named after its file.
    for (SourcedFamily& f : families) {
      if (f.family.name.empty()) f.family.name = std::filesystem::path(path).stem().string();
    }
    return std::nullopt;
  }
  family::FamilyFileRead read = family::HasTsvHeader(text)
                                    ? family::ReadTsvFamily(text, std::filesystem::path(path).stem().string())
                                    : family::ReadPedFamilies(text);
  if (!read.ok()) return read.error;
  families = FromFileRead(std::move(read));
  return std::nullopt;
}

std::string FamilyNames(const std::vector<SourcedFamily>& families) {
  std::string names;
  for (std::size_t i = 0; i < families.size() && i < 20; ++i) {
    names += (i == 0 ? "" : ", ") + family::QuotedId(families[i].family.name);
  }
  if (families.size() > 20) names += ", …";
  return names;
}

}  // namespace

bool IsFamilyFile(const std::string& argument) {
  const std::string ext = LowerExtension(argument);
  if (ext != "ped" && ext != "json" && ext != "tsv" && ext != "txt") return false;
  // A missing file named as a family file is still meant as one, so that
  // its absence is what the user is told; so is a pipe or a device, which
  // the reader then refuses. Only a folder of that name is not.
  std::error_code error;
  return !std::filesystem::is_directory(argument, error);
}

std::optional<FamilySource> ReadFamilySource(const CliContext& context, const std::string& argument,
                                             const std::optional<std::string>& familyId, int& exitCode) {
  FamilySource source;
  const std::string ext = LowerExtension(argument);
  std::error_code missing;
  if ((ext == "ped" || ext == "json" || ext == "tsv" || ext == "txt") &&
      !std::filesystem::exists(argument, missing)) {
    // Named as a family file, so the user meant a file: say that it is not
    // there rather than look for an archive entry of that name.
    exitCode = context.Fail(argument + " : fichier introuvable");
    return std::nullopt;
  }
  if (!IsFamilyFile(argument)) {
    source.entry = LoadEntry(context, argument, exitCode);
    if (!source.entry) return std::nullopt;
    source.file = context.ArchiveName();
    source.families.push_back(FromGrid(source.entry->pedigree.grid, ShownName(source.entry->pedigree.Name())));
    return source;
  }
  source.file = argument;
  if (auto error = ReadFile(argument, source.families)) {
    exitCode = context.Fail(argument + " : " + *error);
    return std::nullopt;
  }
  if (familyId) {
    std::vector<SourcedFamily> chosen;
    for (SourcedFamily& f : source.families) {
      if (f.family.name == *familyId) chosen.push_back(std::move(f));
    }
    if (chosen.empty()) {
      exitCode = context.Fail(argument + " : pas de famille " + family::QuotedId(*familyId) + " ; familles : " +
                              FamilyNames(source.families));
      return std::nullopt;
    }
    source.families = std::move(chosen);
  }
  return source;
}

std::optional<std::string> ApplyModelOptions(const ModelOptions& options, FamilySource& source) {
  for (SourcedFamily& f : source.families) {
    if (auto error = ApplyModelOptions(options, f.model)) return error;
    // A grid's embryos of known phenotype follow class 1 (see grid_family.h).
    if (f.fromGrid && f.model.Find(0, family::kGridEmbryoAffectedClass) != nullptr) {
      family::SetGridEmbryoClasses(f.model);
    }
  }
  return std::nullopt;
}

std::string FamilyPlace(const FamilySource& source, const SourcedFamily& family) {
  if (source.entry) return source.file + " : entrée " + std::to_string(source.entry->number) + " : ";
  return source.file + " : famille " + family::QuotedId(family.family.name) + " : ";
}

}  // namespace sylvane
