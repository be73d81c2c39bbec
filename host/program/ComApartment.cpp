/*
 * Initialises a single-threaded COM apartment, and uninitialises it only when that succeeded.
 */
#include "host/program/ComApartment.h"

#include <objbase.h>

ComApartment::ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}

ComApartment::~ComApartment() {
  if (Succeeded())
    CoUninitialize();
}
