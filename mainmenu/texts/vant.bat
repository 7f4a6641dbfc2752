@echo off
rem
vtstart %1
cls
