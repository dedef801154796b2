#pragma once
// The four commands of the archive menu. Each reads the list of names from
// the file again before it shows anything, and again, after saying so,
// when another program changed the archive while the user was choosing.

#include "storage/archive_session.h"

namespace sylvane {

// "Récupère": the entry picked replaces the pedigree in memory, name and
// grid, without a question; an entry whose grid is damaged is refused and
// the pedigree in memory stays as it was.
void RetrieveCommand(ArchiveSession& session);

// "Enregistre" (only with a named pedigree in memory): over an existing
// entry under that entry's name, or as a new entry ("nouveau---") under a
// name the user types.
void SaveCommand(ArchiveSession& session);

// "Renomme ": the entry picked is loaded into memory, then written back in
// its place under a name the user types.
void RenameCommand(ArchiveSession& session);

// "Détruit": the entry picked is removed from the file once the user
// answers O; the pedigree in memory is left as it is.
void DeleteCommand(ArchiveSession& session);

// The steps of renaming and deleting entry k once it is picked. True when
// the archive had changed since it was listed, so that nothing was done and
// the command starts again from the new list.
bool RenameEntry(ArchiveSession& session, int k);
bool DeleteEntry(ArchiveSession& session, int k);

}  // namespace sylvane
