/*
 * Passes a sub-view's closing on to the home view, if there is one.
 */
#include "screens/home/HomeSubView.h"

#include "screens/home/HomeViewController.h"

void HomeSubView::HandBackToHome() {
    if (HomeViewController* home = HomeViewController::Current()) home->OnSubViewClose();
}
