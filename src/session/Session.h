#pragma once

// The session records of one run; nothing of them is saved. Each subsystem
// keeps its own globals (sizing, post office, settings and report globals);
// these two start and end them together.

// Creates the sizing inputs, the installation totals and its post offices afresh.
void StartSession();
// Frees the session records and puts every session global back to its
// initial value; tests call it between cases.
void ResetSession();
