#pragma once
// DataProvider.dll's export table is given by its module-definition file alone; users import.
// Unit tests that compile the provider's code into themselves define DATAPROVIDER_STATIC.
#if defined(DataProvider_EXPORTS) || defined(DATAPROVIDER_STATIC)
#define DATAPROVIDER_API
#else
#define DATAPROVIDER_API __declspec(dllimport)
#endif
