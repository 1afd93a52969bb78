/*
 * Drives the loading bar and text: showing the view resets the bar to kStartAmount, and both
 * setters skip an element that is not assigned.
 */
#include "screens/LoadingViewController.h"

#include "platform/Image.h"
#include "platform/Text.h"

void LoadingViewController::OnShow() {
    SetLoadingAmount(kStartAmount);
}

void LoadingViewController::SetLoadingText(std::string text) {
    if (loadingTxt) loadingTxt->setText(std::move(text));
}

void LoadingViewController::SetLoadingAmount(float amount) {
    if (loadingSliderImg) loadingSliderImg->setFillAmount(amount);
}
