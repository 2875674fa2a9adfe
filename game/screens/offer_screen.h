// The product offer shown at start-up under /SG.
#pragma once

void ShowOfferScreen();
