/*
 * Turns a command's argument into families ready for calculation, each with its model and, when
 * refused, its error. The extension first separates family files from archive entries; a file's
 * content then decides between a pedigree grid, the family JSON, the tabbed form and PED. Whatever
 * the origin, a family ends as a SourcedFamily, so callers handle one type. PED families are made
 * into persons only when taken from the stream, while the other forms wait in a vector.
 * ReadFamilySource drains such a stream into memory, and the model options are applied afterwards
 * to the families read.
 */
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

// A conversion that failed keeps its own error: the general family check runs only on a family
// that converted, so the first fault found is the one reported. The flag fromGrid set here is what
// later lets ApplyModelOptions rebuild the embryo classes.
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

// When the file states no model, the default one of SourcedFamily stays. An error does not stop
// the conversion: the refused family travels on with its reason, and its name can still be used in
// the message.
SourcedFamily FromFamilyRead(family::FamilyRead f) {
  SourcedFamily sourced;
  sourced.family = std::move(f.family);
  sourced.error = std::move(f.error);
  if (f.model) sourced.model = *f.model;
  return sourced;
}

std::vector<SourcedFamily> FromFileRead(family::FamilyFileRead read) {
  std::vector<SourcedFamily> families;
  for (family::FamilyRead& f : read.families) families.push_back(FromFamilyRead(std::move(f)));
  return families;
}

// The families of a file, read whole or (a PED file) indexed, or the
// refusal of the whole file.
std::optional<std::string> ReadFile(const std::string& path, std::vector<SourcedFamily>& families,
                                    std::shared_ptr<const std::string>& kept,
                                    std::shared_ptr<const family::PedFamilyFile>& ped) {
  // The text sits behind a shared pointer because the PED index is built over it and both outlive
  // this call: moving the pointer into the stream leaves the string at the same address.
  auto text = std::make_shared<std::string>();
  if (auto error =
          ReadWholeFile(path, kLargestFamilyFile, "fichier trop grand pour une famille (plus de 64 Mo)", *text)) {
    return error;
  }
  const std::string ext = LowerExtension(path);
  if (ext == "json") {
    // The format the text declares picks the reader, since both forms share the .json extension. A
    // pedigree gives exactly one family, and a grid that cannot be converted is still pushed,
    // carrying its error, rather than refused as a whole file.
    if (family::JsonFormatOf(*text) == kPedigreeFormat) {
      PedigreeJsonRead read = ReadPedigreeJson(*text);
      if (!read.pedigree) return read.error;
      families.push_back(FromGrid(read.pedigree->grid, ShownName(read.pedigree->Name())));
      return std::nullopt;
    }
    family::FamilyFileRead read = family::ReadFamilyJson(*text);
    if (!read.ok()) return read.error;
    families = FromFileRead(std::move(read));
    // A family form without "family" is named after its file.
    for (SourcedFamily& f : families) {
      if (f.family.name.empty()) f.family.name = std::filesystem::path(path).stem().string();
    }
    return std::nullopt;
  }
  // The header test comes before PED because PED is the fallback and has no test of its own here:
  // a .ped file starting with the tabbed header is read as tabbed, and a .txt file without it as
  // PED.
  if (family::HasTsvHeader(*text)) {
    family::FamilyFileRead read = family::ReadTsvFamily(*text, std::filesystem::path(path).stem().string());
    if (!read.ok()) return read.error;
    families = FromFileRead(std::move(read));
    return std::nullopt;
  }
  // The two outputs are set only once the index is sound. A non-null `ped` therefore tells the
  // caller that the families come from the index and that `families` was left empty.
  auto file = std::make_shared<family::PedFamilyFile>(*text);
  if (!file->ok()) return file->error();
  kept = std::move(text);
  ped = std::move(file);
  return std::nullopt;
}

// The names of the first families, for a message.
template <class NameOf>
std::string FamilyNames(std::size_t count, NameOf nameOf) {
  // At most 20 names are listed: 20 families give 20 names and no ellipsis, 21 give the first 20
  // followed by one.
  std::string names;
  for (std::size_t i = 0; i < count && i < 20; ++i) names += (i == 0 ? "" : ", ") + family::QuotedId(nameOf(i));
  if (count > 20) names += ", …";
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
  // With an error code passed, is_directory answers false for a path it cannot look at instead of
  // throwing, which is how a missing file comes out as true.
  return !std::filesystem::is_directory(argument, error);
}

// `k` counts the families chosen, not those of the file: if the name asked for matched the PED
// families 3 and 7, Take(1) reads family 7. A PED family is built anew from the index, whereas one
// read whole is moved out and leaves an emptied element behind.
SourcedFamily FamilyStream::Take(std::size_t k) {
  if (!ped_) return std::move(families_[k]);
  return FromFamilyRead(ped_->Read(chosen_[k]));
}

std::optional<FamilyStream> OpenFamilyStream(const CliContext& context, const std::string& argument,
                                             const std::optional<std::string>& familyId, int& exitCode) {
  FamilyStream source;
  const std::string ext = LowerExtension(argument);
  std::error_code missing;
  if ((ext == "ped" || ext == "json" || ext == "tsv" || ext == "txt") &&
      !std::filesystem::exists(argument, missing)) {
    // Named as a family file, so the user meant a file: say that it is not
    // there rather than look for an archive entry of that name.
    exitCode = context.Fail(argument + " : fichier introuvable");
    return std::nullopt;
  }
  // Missing files with a family extension have already been reported, so what goes to the archive
  // from here is an argument with another extension, or a folder.
  if (!IsFamilyFile(argument)) {
    source.entry = LoadEntry(context, argument, exitCode);
    if (!source.entry) return std::nullopt;
    source.file = context.ArchiveName();
    source.families_.push_back(FromGrid(source.entry->pedigree.grid, ShownName(source.entry->pedigree.Name())));
    return source;
  }
  source.file = argument;
  if (auto error = ReadFile(argument, source.families_, source.text_, source.ped_)) {
    exitCode = context.Fail(argument + " : " + *error);
    return std::nullopt;
  }
  if (source.ped_) {
    const family::PedFamilyFile& ped = *source.ped_;
    // Only indices are gathered, no persons are built yet. Families sharing the name asked for are
    // all kept, in the order of the file.
    for (std::size_t k = 0; k < ped.size(); ++k) {
      if (!familyId || ped.Name(k) == *familyId) source.chosen_.push_back(k);
    }
    if (source.chosen_.empty()) {
      exitCode = context.Fail(argument + " : pas de famille " + family::QuotedId(*familyId) + " ; familles : " +
                              FamilyNames(ped.size(), [&](std::size_t k) { return ped.Name(k); }));
      return std::nullopt;
    }
    return source;
  }
  if (familyId) {
    std::vector<SourcedFamily> chosen;
    // A family is moved only when its name matches. If none does, nothing has been moved and the
    // names listed in the message below are still intact.
    for (SourcedFamily& f : source.families_) {
      if (f.family.name == *familyId) chosen.push_back(std::move(f));
    }
    if (chosen.empty()) {
      exitCode = context.Fail(argument + " : pas de famille " + family::QuotedId(*familyId) + " ; familles : " +
                              FamilyNames(source.families_.size(),
                                          [&](std::size_t k) { return source.families_[k].family.name; }));
      return std::nullopt;
    }
    source.families_ = std::move(chosen);
  }
  return source;
}

std::optional<FamilySource> ReadFamilySource(const CliContext& context, const std::string& argument,
                                             const std::optional<std::string>& familyId, int& exitCode) {
  std::optional<FamilyStream> stream = OpenFamilyStream(context, argument, familyId, exitCode);
  if (!stream) return std::nullopt;
  FamilySource source;
  source.file = stream->file;
  source.entry = std::move(stream->entry);
  source.families.reserve(stream->size());
  // Taking a family does not shrink the stream, so size() stays the same throughout the loop and
  // each index is taken once.
  for (std::size_t k = 0; k < stream->size(); ++k) source.families.push_back(stream->Take(k));
  return source;
}

// The order matters: the options go into the model first, so the test on the mutation rate sees
// the final value, whether it came from the command line or from the file. The embryo classes are
// rebuilt last, because an option may have just changed the class they follow.
std::optional<std::string> ApplyModelOptions(const ModelOptions& options, SourcedFamily& f) {
  if (auto error = ApplyModelOptions(options, f.model)) return error;
  // The balance of mutation and selection needs new mutations: from
  // --mutation-rate, or the family file's own model.
  if (options.fitness && f.model.mutationRate == 0.0) {
    return "--fitness demande un --mutation-rate au-dessus de 0 : la valeur sélective ne vaut qu'avec de nouvelles "
           "mutations";
  }
  // A grid's embryos of known phenotype follow class 1 (see grid_family.h).
  if (f.fromGrid && f.model.Find(0, family::kGridEmbryoAffectedClass) != nullptr) {
    family::SetGridEmbryoClasses(f.model);
  }
  return std::nullopt;
}

// Stops at the first error, when the families before it already have their models changed; the
// caller should then drop the whole source. With no family at all the options are not examined and
// no error comes back.
std::optional<std::string> ApplyModelOptions(const ModelOptions& options, FamilySource& source) {
  for (SourcedFamily& f : source.families) {
    if (auto error = ApplyModelOptions(options, f)) return error;
  }
  return std::nullopt;
}

std::string FamilyPlace(const FamilySource& source, const SourcedFamily& family) {
  if (source.entry) return source.file + " : entrée " + std::to_string(source.entry->number) + " : ";
  return source.file + " : famille " + family::QuotedId(family.family.name) + " : ";
}

}  // namespace sylvane

namespace sylvane {

std::string FamilyPlace(const FamilyStream& source, const SourcedFamily& family) {
  if (source.entry) return source.file + " : entrée " + std::to_string(source.entry->number) + " : ";
  return source.file + " : famille " + family::QuotedId(family.family.name) + " : ";
}

}  // namespace sylvane
