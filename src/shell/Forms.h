#pragma once

// Every window of the program, created once at start-up in a fixed order
// (main window first), hidden, and destroyed at the end of the run. This is
// the one place that fills the main window's command hooks and gives the
// record store what it needs from the parts above it.
void CreateForms();
void DestroyForms();

// Gives the record file's load its progress window (Docbridge.dll) and its
// check pass (Fieldcheck.dll). CreateForms does it first; tests that load
// without windows call it themselves.
void ConnectServices();
