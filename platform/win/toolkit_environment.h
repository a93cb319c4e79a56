#pragma once

// Keeps the toolkit from writing anything or leaving anything running where the desktop offers
// it nothing to use. Changes only the process's own environment, before the toolkit starts.
//
// With no session bus named and none at the runtime folder's usual place, the bus library would
// start a launcher of its own (which writes under the home folder and outlives the program);
// the session bus is named as one that is not there instead, so the toolkit goes without it.
//
// With no runtime folder named, the toolkit would make one in the temporary folder, and warn,
// only to look there for the file that marks a sandbox. The system's runtime folder for this
// user, or else the home folder, is named instead when it is this user's alone (mode 0700), as
// the toolkit asks of a runtime folder; when neither is, the toolkit does as before.
//
// Inside a desktop session, which names its bus or keeps it in its runtime folder, and names
// that folder, nothing changes.
void KeepToolkitFromWriting();
