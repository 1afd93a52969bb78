/*
 * Fills the loading view: showing it sets the bar to half, and each setter ignores an element the
 * scene left unassigned.
 */
#include "screens/flow/LoadingViewController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void LoadingViewController::OnShow() {
    SetLoadingAmount(kStartAmount);
}

void LoadingViewController::SetLoadingText(std::string text) {
    if (loadingTxt) loadingTxt->setText(std::move(text));
}

void LoadingViewController::SetLoadingAmount(float amount) {
    if (loadingSliderImg) loadingSliderImg->setFillAmount(amount);
}
