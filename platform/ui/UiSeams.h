#pragma once
// The window layer's message boxes, file dialogs and warning sound on Qt, behind the core's seams.

// Installs Qt message boxes, file dialogs (a panel dialog where the request has one) and the
// warning sound as the answers to the core's requests. Tests put their scripted answers in front.
void InstallUiHandlers();
