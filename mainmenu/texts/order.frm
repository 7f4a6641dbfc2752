Order form for market data (ORDER / View Order Form, Print Order Form).
:0
                    VANTREL  -  ORDER FORM FOR MARKET DATA

 Fill in this form and hand it to whoever keeps market data for your Vantrel
 installation (your data supplier, club or office), or use it as a checklist
 when you gather the figures yourself.

 Name  ______________________________________________________________
 Reach me at  _______________________________________________________

 DATA WANTED                                   (tick or fill in)
   [ ] Update of the database in use, up to the week of  ____________
   [ ] A new database: first week  ____________  last week  __________
   [ ] These stocks (tickers)  ________________________________________
       _________________________________________________________________
   [ ] Every stock of these industry groups  _____________________________
   [ ] Market indexes: S&P 500, the three Dow Jones averages, a market
       average of all stocks

 FIGURES FOR EACH STOCK, WEEK BY WEEK OR DAY BY DAY
   high, low, close and volume; dividends paid; splits; and each quarter the
   earnings per share and the shares outstanding.  Prices as traded (with the
   dividends and splits listed) or already adjusted for splits.

 HOW THE DATA IS ADDED
   The data comes as a folder of CSV files: stocks.csv, industries.csv,
   indexes.csv, optionally fundamentals.csv, and one file prices/TICKER.csv
   for each stock.  DATABASE / Add to Database runs dataload, which shows what
   the current database holds and how to import such a folder:

       dataload import FOLDER --into .      (builds the six database files)
       dataload check                       (looks the database over)

   A folder with a mistake in it is refused with the file and line named, and
   the database in use stays as it was.  The format of every file is described
   in docs/import-format.md of the Vantrel sources.

 Date  ____________          Signature  ___________________________________
