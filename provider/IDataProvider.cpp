/*
 * The interface's special members are defaulted, defined here out of line.
 */
#include "provider/IDataProvider.h"

IDataProvider::IDataProvider() = default;

IDataProvider::IDataProvider(const IDataProvider&) = default;

IDataProvider::~IDataProvider() = default;

IDataProvider& IDataProvider::operator=(const IDataProvider&) = default;
