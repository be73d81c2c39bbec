#include "provider/IDataProvider.h"

IDataProvider::IDataProvider() = default;

IDataProvider::IDataProvider(const IDataProvider&) {}

IDataProvider::~IDataProvider() = default;

IDataProvider& IDataProvider::operator=(const IDataProvider&) { return *this; }
