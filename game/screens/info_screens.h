// Help pages, pay table, statistics and the About box.
#pragma once

void ShowHelpPages();
void ShowPayTable();
void ShowStatistics();
void ShowAboutBox();
