#pragma once
// DataProvider.dll's export table is given by its module-definition file alone; users import.
#ifdef DataProvider_EXPORTS
#define DATAPROVIDER_API
#else
#define DATAPROVIDER_API __declspec(dllimport)
#endif
